#include "engine/core/game_object.h"

#include <cstdio>
#include <map>

#include "engine/core/behaviour.h"
#include "engine/core/operation_call.h"
#include "engine/core/scratch_vector.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  // Most objects hold their transform and up to three components (a mesh and its renderer, a
  // collider): room for those at once, rather than growing the list one by one.
  components_.reserve(4);
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go in reverse order so the transform, which others may read, goes last.
  while (!components_.empty()) components_.pop_back();
}

Scene* GameObject::scene() const {
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy_ : true;
  bool nowActive = active && parentActive;
  if (nowActive != activeInHierarchy_) SetActiveInHierarchy(nowActive);
}

void GameObject::SetActiveInHierarchy(bool active) {
  // Update the cached flags of the whole subtree first, so callbacks see a consistent hierarchy.
  ScratchVector<GameObject*> changed;
  ScratchVector<GameObject*> stack;
  stack->push_back(this);
  while (!stack->empty()) {
    GameObject* o = stack->back();
    stack->pop_back();
    bool parentActive = o == this ? active : o->transform_->parent()->gameObject().activeInHierarchy_;
    bool now = parentActive && o->activeSelf_;
    if (o != this && now == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = o == this ? active : now;
    changed->push_back(o);
    const auto& children = o->transform_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack->push_back(&(*it)->gameObject());
  }
  if (!world_ || world_->building()) return;
  for (GameObject* o : *changed) {
    if (active) {
      world_->ActivateObject(*o);
    } else {
      world_->DeactivateObject(*o);
    }
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (world_ && !world_->building() && activeInHierarchy_) {
    world_->AwakeComponent(*raw);
    if (raw->enabled() && activeInHierarchy_ && !raw->enableCalled_) world_->EnableComponent(*raw);
  }
  return raw;
}

int GameObject::SendMessage(std::string_view operation, const OperationArg& arg) {
  int receivers = 0;
  // Receivers may add components or destroy this object; walk a snapshot of live references.
  ScratchVector<Ref<Component>> targets;
  for (const auto& c : components_) {
    if (c->AsBehaviour()) targets->emplace_back(c.get());
  }
  for (const Ref<Component>& ref : *targets) {
    Component* c = ref.get();
    if (!c) continue;
    const OperationDesc* op = FindOperation(*c, operation);
    if (!op) continue;
    OperationArg converted;
    if (!ConvertOperationArg(arg, op->argKind, converted)) {
      std::fprintf(stderr, "operation %s.%s on \"%s\" takes %s, was given %s\n", c->TypeName(),
                   std::string(operation).c_str(), HierarchyPath().c_str(), OperationArgKindName(op->argKind),
                   OperationArgKindName(arg.kind));
      continue;
    }
    op->invoke(*c, converted);
    ++receivers;
  }
  return receivers;
}

std::string GameObject::HierarchyPath() const {
  std::string path = name_;
  for (const Transform* p = transform_->parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

}  // namespace engine
