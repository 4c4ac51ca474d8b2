#include "engine/core/world.h"

#include "engine/core/scratch_vector.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>  // malloc_trim
#endif

#include "engine/core/behaviour.h"
#include "engine/core/clone.h"
#include "engine/settings/settings_store.h"

namespace engine {

World::World(WorldOptions options)
    : project_(std::move(options.project)),
      scenes_(options.scenes),
      settings_(options.settings ? std::move(options.settings) : SettingsStore::OpenInMemory()),
      random_(options.seed ? *options.seed : Random::ClockSeed()),
      effectsRandom_(random_.seed() ^ 0x9E3779B97F4A7C15ull),
      routines_(time_) {
  time_.SetFixedStepNs(project_.fixedStepNs);
  time_.SetMaximumDeltaNs(project_.maximumDeltaNs);
}

World::~World() {
  tearingDown_ = true;
  // Everything goes, kept-alive objects included; OnDestroy runs as for any removal.
  DestroyRoots(activeScene_);
  DestroyRoots(keptAlive_);
  while (!objects_.empty()) DestroyNow(*objects_.back());
  if (settings_) settings_->Commit();
}

// --- objects -----------------------------------------------------------------------------------

GameObject* World::AdoptObject(std::unique_ptr<GameObject> object, Transform* parent) {
  GameObject* raw = object.get();
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent) {
    raw->transform().parent_ = parent;
    parent->AttachChild(&raw->transform(), parent->childCount());
    raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_ && raw->activeSelf_;
  } else {
    AddRoot(*raw, activeScene_);
  }
  return raw;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  GameObject* object = AdoptObject(std::make_unique<GameObject>(this, std::move(name)), parent);
  if (!building() && object->activeInHierarchy()) ActivateObject(*object);
  return object;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return CloneIntoWorld(original, parent, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
  const std::pair<Vector3, Quaternion> pose{position, rotation};
  return CloneIntoWorld(original, parent, &pose);
}

GameObject* World::CloneIntoWorld(const GameObject& original, Transform* parent,
                                  const std::pair<Vector3, Quaternion>* pose) {
  BeginBuild();
  GameObject* copy = TakeReadyClone(original, parent);
  if (!copy) {
    copy = CloneHierarchy(original, [this, parent](const std::string& name, GameObject* under) {
      return AdoptObject(std::make_unique<GameObject>(this, name), under ? &under->transform() : parent);
    });
    if (const int slot = clonePool_.FindSlot(original); slot >= 0) {
      copy->clonePoolSlot_ = static_cast<uint32_t>(slot) + 1;
    }
  }
  if (pose) copy->transform().SetPositionAndRotation(pose->first, pose->second);
  EndBuild();
  // Woken once whole, so Awake sees its final place and every field; a builder wakes its own.
  if (!building()) Wake(*copy);
  return copy;
}

namespace {
void ListTree(GameObject& object, std::vector<GameObject*>& out);
}  // namespace

GameObject* World::TakeReadyClone(const GameObject& original, Transform* parent) {
  const int slot = clonePool_.FindSlot(original);
  if (slot < 0) return nullptr;
  ScratchVector<std::unique_ptr<GameObject>> taken;
  GameObject* root = clonePool_.Take(original, *taken);
  if (!root) return nullptr;
  // A template keeps its shape; a live object may have gained or lost parts since the copy was
  // made, and then the copy is freed and a new one made.
  if (!original.isTemplate() && !SameShape(original, *root)) return nullptr;
  for (std::unique_ptr<GameObject>& object : *taken) {
    object->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
  }
  if (parent) {
    root->transform().parent_ = parent;
    parent->AttachChild(&root->transform(), parent->childCount());
  } else {
    AddRoot(*root, activeScene_);
  }
  CopyOnto(original, *root);
  SetActiveFlags(original, *root, parent ? parent->gameObject().activeInHierarchy_ : true);
  root->clonePoolSlot_ = static_cast<uint32_t>(slot) + 1;
  return root;
}

void World::SetActiveFlags(const GameObject& original, GameObject& copy, bool parentActive) {
  copy.activeSelf_ = original.activeSelf();
  copy.activeInHierarchy_ = parentActive && copy.activeSelf_;
  const Transform& from = original.transform();
  for (size_t i = 0; i < from.childCount(); ++i) {
    SetActiveFlags(from.GetChild(i)->gameObject(), copy.transform().GetChild(i)->gameObject(), copy.activeInHierarchy_);
  }
}

void World::WarmClones(const GameObject& original, size_t count) {
  if (original.world() != nullptr && original.world() != this) return;
  const uint32_t slot = clonePool_.SlotOf(original);
  while (clonePool_.parkedCount(original) < count) {
    BeginBuild();
    GameObject* copy = CloneHierarchy(original, [this](const std::string& name, GameObject* under) {
      return AdoptObject(std::make_unique<GameObject>(this, name), under ? &under->transform() : nullptr);
    });
    EndBuild();
    RemoveRoot(*copy);
    ScratchVector<GameObject*> tree;
    ListTree(*copy, *tree);
    ScratchVector<std::unique_ptr<GameObject>> owned;
    for (GameObject* object : *tree) owned->push_back(ReleaseObject(*object));
    clonePool_.Park(slot, *owned, false);
  }
}

bool World::ParkClone(GameObject& root, const std::vector<GameObject*>& subtree) {
  const GameObject* original = clonePool_.OriginalAt(root.clonePoolSlot_ - 1);
  if (!original) return false;
  // Callbacks may have moved objects in or out; then it is no longer the copy the pool knows.
  ScratchVector<GameObject*> now;
  ListTree(root, *now);
  if (*now != subtree) return false;
  for (GameObject* object : subtree) {
    if (object->transform().physicsWatchers_ != 0) return false;  // the physics world still reads it
  }
  if (!SameShape(*original, root)) return false;
  ScratchVector<std::unique_ptr<GameObject>> owned;
  for (GameObject* object : subtree) owned->push_back(ReleaseObject(*object));
  clonePool_.Park(root.clonePoolSlot_ - 1, *owned, true);
  return true;
}

std::unique_ptr<GameObject> World::ReleaseObject(GameObject& object) {
  const size_t index = object.worldIndex_;
  if (index >= objects_.size() || objects_[index].get() != &object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index != objects_.size() - 1) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
  }
  objects_.pop_back();
  return owned;
}

void World::ClearPhysicsMoves() {
  for (Transform* t : physicsMoves_) t->physicsMoveListed_ = false;
  physicsMoves_.clear();
}

void World::Destroy(GameObject& object) {
  if (object.destroyMarked_ || object.world_ != this) return;
  object.destroyMarked_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyMarked_ || dynamic_cast<Transform*>(&component)) return;
  component.destroyMarked_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (root.scene_ == &keptAlive_) return;
  RemoveRoot(root);
  AddRoot(root, keptAlive_);
}

void World::AddRoot(GameObject& object, Scene& scene) {
  object.scene_ = &scene;
  scene.roots.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
  if (!object.scene_) return;
  // Roots mostly leave from either end: the oldest as a scene is torn down, the newest when an
  // object just made is kept alive or parented. Both take one step.
  auto& roots = object.scene_->roots;
  if (!roots.empty() && roots.front() == &object) {
    roots.pop_front();
  } else if (!roots.empty() && roots.back() == &object) {
    roots.pop_back();
  } else if (auto it = std::find(roots.begin(), roots.end(), &object); it != roots.end()) {
    roots.erase(it);
  }
  object.scene_ = nullptr;
}

void World::DestroyRoots(Scene& scene) {
  // The roots there are now, in order, each leaving from the front. Held by reference: a callback
  // may re-parent one under another that goes first.
  const std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
  for (const Ref<GameObject>& root : roots) {
    if (GameObject* o = root.get()) DestroyNow(*o);
  }
}

// --- lookups -----------------------------------------------------------------------------------

namespace {
bool VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visit) {
  if (!visit(object)) return false;
  // Children may be re-parented by the visitor; walk a copy (on loan: lookups run every frame).
  ScratchVector<Transform*> children;
  children->assign(object.transform().children().begin(), object.transform().children().end());
  for (Transform* child : *children) {
    if (!VisitTree(child->gameObject(), visit)) return false;
  }
  return true;
}
// A lookup changes nothing, so it walks the children in place; below an inactive object nothing
// is active.
GameObject* FindActiveInTree(GameObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name) return &object;
  for (Transform* child : object.transform().children()) {
    if (GameObject* found = FindActiveInTree(child->gameObject(), name)) return found;
  }
  return nullptr;
}
// The whole tree in hierarchy order. Nothing runs while it is listed, so it is walked in place.
void ListTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) ListTree(child->gameObject(), out);
}
GameObject* FindActiveWithTagInTree(GameObject& object, std::string_view tag) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (Transform* child : object.transform().children()) {
    if (GameObject* found = FindActiveWithTagInTree(child->gameObject(), tag)) return found;
  }
  return nullptr;
}
}  // namespace

void World::VisitObjects(const std::function<bool(GameObject&)>& visit) const {
  for (const Scene* scene : {&keptAlive_, &activeScene_}) {
    ScratchVector<GameObject*> roots;
    roots->assign(scene->roots.begin(), scene->roots.end());
    for (GameObject* root : *roots) {
      if (!VisitTree(*root, visit)) return;
    }
  }
}

GameObject* World::Find(std::string_view name) const {
  GameObject* found = nullptr;
  if (name.find('/') != std::string_view::npos) {
    // A path: the first part names a root object, the rest its descendants.
    std::string_view first = name.substr(0, name.find('/'));
    std::string_view rest = name.substr(name.find('/') + 1);
    for (const Scene* scene : {&keptAlive_, &activeScene_}) {
      for (GameObject* root : scene->roots) {
        if (root->name() != first || !root->activeInHierarchy()) continue;
        Transform* t = root->transform().Find(rest);
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    }
    return nullptr;
  }
  for (const Scene* scene : {&keptAlive_, &activeScene_}) {
    for (GameObject* root : scene->roots) {
      if ((found = FindActiveInTree(*root, name))) return found;
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Enemies look the player up as they wake: walked in place, as Find is.
  for (const Scene* scene : {&keptAlive_, &activeScene_}) {
    for (GameObject* root : scene->roots) {
      if (GameObject* found = FindActiveWithTagInTree(*root, tag)) return found;
    }
  }
  return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  VisitObjects([&](GameObject& o) {
    if (o.activeInHierarchy() && o.CompareTag(tag)) out.push_back(&o);
    return true;
  });
}

// --- lifecycle ---------------------------------------------------------------------------------

void World::Wake(GameObject& root) {
  // Lists on loan: every clone is woken.
  ScratchVector<GameObject*> order;
  ListTree(root, *order);
  ScratchVector<Ref<GameObject>> refs;
  refs->assign(order->begin(), order->end());
  for (const Ref<GameObject>& ref : *refs) {
    GameObject* o = ref.get();
    if (o && o->activeInHierarchy()) ActivateObject(*o);
  }
}

void World::AwakeComponent(Component& component) {
  if (component.awoken_) return;
  component.awoken_ = true;
  if (auto* behaviour = component.AsBehaviour()) {
    behaviour->updateSlot_ = behaviours_.size();
    behaviours_.push_back(behaviour);
  }
  component.Awake();
}

void World::EnableComponent(Component& component) {
  if (component.enableCalled_) return;
  component.enableCalled_ = true;
  component.OnEnable();
  if (auto* behaviour = component.AsBehaviour()) QueueStart(*behaviour);
}

void World::DisableComponent(Component& component) {
  if (!component.enableCalled_) return;
  component.enableCalled_ = false;
  component.OnDisable();
}

void World::ActivateObject(GameObject& object) {
  // Awake then OnEnable, component by component. Callbacks may add components (handled by the
  // index loop), deactivate the object (checked each step) or destroy things (deferred).
  Ref<GameObject> guard(&object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!guard || !object.activeInHierarchy_) return;
    Component& c = *object.components_[i];
    if (c.destroyMarked_) continue;
    AwakeComponent(c);
    if (guard && object.activeInHierarchy_ && c.enabled_) EnableComponent(c);
  }
}

void World::DeactivateObject(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (object.activeInHierarchy_) return;
    Component& c = *object.components_[i];
    if (auto* behaviour = c.AsBehaviour()) routines_.StopAll(*behaviour);
    DisableComponent(c);
  }
}

void World::QueueStart(Behaviour& behaviour) {
  if (behaviour.started_ || behaviour.startQueued_) return;
  behaviour.startQueued_ = true;
  behaviour.startSlot_ = pendingStarts_.size();
  pendingStarts_.push_back(&behaviour);
}

void World::RunPendingStarts() {
  // Starts may enable further behaviours; those start in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* b = pendingStarts_[i];
    if (!b) continue;
    b->startQueued_ = false;
    b->startSlot_ = Behaviour::kNoSlot;
    if (b->started_ || b->destroyMarked_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  pendingStarts_.clear();
}

template <class F>
void World::ForEachBehaviour(F&& call) {
  // Behaviours woken during the pass are appended and wait for their Start next pass.
  ++iteratingBehaviours_;
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || b->destroyMarked_ || b->gameObject_->destroyMarked_ || !b->isActiveAndEnabled()) continue;
    call(*b);
  }
  --iteratingBehaviours_;
  CompactBehaviours();
}

// --- frame -------------------------------------------------------------------------------------

template <class F>
void World::ForEachSystem(F&& call) {
  // Systems are made on first use, possibly by a callback of another system: index, don't iterate.
  if (!profile_) {
    for (size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
    return;
  }
  for (size_t i = 0; i < systems_.size(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    call(*systems_[i]);
    (*profile_)[systems_[i]->framePart()] +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  }
}

template <class F>
void World::Timed(FramePart part, F&& work) {
  if (!profile_) {
    work();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  work();
  (*profile_)[part] += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void World::RunFixedSteps() {
  const int64_t step = time_.fixedStepNs();
  if (time_.fixedAccumulatorNs_ / step > Time::kMaxFixedStepsPerFrame) {
    time_.fixedAccumulatorNs_ = Time::kMaxFixedStepsPerFrame * step + time_.fixedAccumulatorNs_ % step;
  }
  while (time_.fixedAccumulatorNs_ >= step) {
    time_.fixedAccumulatorNs_ -= step;
    time_.inFixedStep_ = true;
    Timed(FramePart::Behaviours, [&] { ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); }); });
    ForEachSystem([&](WorldSystem& s) { s.FixedStep(time_.fixedDeltaTime()); });
    time_.inFixedStep_ = false;
  }
}

void World::RunFrame(int64_t unscaledDeltaNs) {
  if (unscaledDeltaNs < 0) unscaledDeltaNs = 0;
  inFrame_ = true;
  ++time_.frameCount_;
  time_.unscaledDeltaNs_ = unscaledDeltaNs;
  time_.unscaledTimeNs_ += unscaledDeltaNs;
  const int64_t capped = std::min(unscaledDeltaNs, time_.maximumDeltaNs());
  time_.deltaNs_ = static_cast<int64_t>(static_cast<double>(capped) * time_.timeScale() + 0.5);
  time_.timeNs_ += time_.deltaNs_;
  time_.fixedAccumulatorNs_ += time_.deltaNs_;

  Timed(FramePart::Other, [&] { RunPendingStarts(); });
  RunFixedSteps();
  Timed(FramePart::Other, [&] { RunPendingStarts(); });
  Timed(FramePart::Behaviours, [&] { ForEachBehaviour([](Behaviour& b) { b.Update(); }); });
  ForEachSystem([&](WorldSystem& s) { s.FrameStep(time_.deltaTime()); });
  Timed(FramePart::Routines, [&] { routines_.ResumeDue(); });
  Timed(FramePart::Behaviours, [&] { ForEachBehaviour([](Behaviour& b) { b.LateUpdate(); }); });
  ForEachSystem([](WorldSystem& s) { s.LateFrameStep(); });
  Timed(FramePart::Interface, [&] { ForEachBehaviour([](Behaviour& b) { b.OnInterfaceDraw(); }); });
  if (renderHook) Timed(FramePart::Drawing, [&] { renderHook(); });

  // End of frame.
  Timed(FramePart::Other, [&] {
    CommitSettings();
    RemoveDestroyed();
    if (requestedScene_) {
      std::string name = std::move(*requestedScene_);
      requestedScene_.reset();
      LoadSceneNow(name);
    }
  });
  inFrame_ = false;
}

void World::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  quitRequested_ = true;
  ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
  CommitSettings();
}

void World::CommitSettings() {
  const bool saved = settings_->Commit();
  if (saved == settingsSaving_) return;
  settingsSaving_ = saved;
  if (saved) {
    std::fprintf(stderr, "The settings are saved again to \"%s\".\n", settings_->file().c_str());
  } else {
    std::fprintf(stderr, "%s\n", settings_->commitProblem().c_str());
  }
}

// --- destruction -------------------------------------------------------------------------------

void World::RemoveDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left marked. The queues hold
  // references: a scene load may already have removed what was queued.
  // Each pass works through a list swapped out of the queue, on loan, so both keep their room.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    ScratchVector<Ref<Component>> components;
    components->swap(componentDestroyQueue_);
    for (const Ref<Component>& ref : *components) {
      Component* c = ref.get();
      if (c && !c->gameObject_->destroyMarked_) DestroyComponentNow(*c);
    }
    ScratchVector<Ref<GameObject>> objects;
    objects->swap(destroyQueue_);
    for (const Ref<GameObject>& ref : *objects) {
      if (GameObject* o = ref.get()) DestroyNow(*o);
    }
  }
}

void World::DestroyComponentNow(Component& component) {
  GameObject& owner = *component.gameObject_;
  if (auto* behaviour = component.AsBehaviour()) routines_.StopAll(*behaviour);
  DisableComponent(component);
  if (component.awoken_) component.OnDestroy();
  if (auto* behaviour = component.AsBehaviour()) Forget(*behaviour);
  CompactBehaviours();
  auto& list = owner.components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
             list.end());
}

void World::Forget(Behaviour& behaviour) {
  // One step each, however long the lists: the behaviour knows its places in them.
  if (behaviour.updateSlot_ < behaviours_.size() && behaviours_[behaviour.updateSlot_] == &behaviour) {
    behaviours_[behaviour.updateSlot_] = nullptr;
    ++forgottenBehaviours_;
  }
  if (behaviour.startSlot_ < pendingStarts_.size() && pendingStarts_[behaviour.startSlot_] == &behaviour) {
    pendingStarts_[behaviour.startSlot_] = nullptr;
  }
  behaviour.updateSlot_ = behaviour.startSlot_ = Behaviour::kNoSlot;
}

void World::CompactBehaviours() {
  // Once half the list is gaps, and never under a pass over it: linear in what was removed.
  if (iteratingBehaviours_ > 0 || forgottenBehaviours_ <= behaviours_.size() / 2) return;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateSlot_ = i;
  forgottenBehaviours_ = 0;
}

void World::DestroyNow(GameObject& object) {
  // The subtree goes with its root: callbacks first (parent before children), then the objects.
  // A list on loan: destroying an enemy with its parts allocates nothing.
  ScratchVector<GameObject*> loan;
  std::vector<GameObject*>& subtree = *loan;
  ListTree(object, subtree);
  for (GameObject* o : subtree) {
    o->destroyMarked_ = true;
    for (auto& c : o->components_) {
      if (auto* behaviour = c->AsBehaviour()) routines_.StopAll(*behaviour);
      DisableComponent(*c);
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (Transform* parent = object.transform().parent()) {
    parent->DetachChild(&object.transform());
    object.transform().parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (auto* behaviour = c->AsBehaviour()) Forget(*behaviour);
    }
  }
  if (object.clonePoolSlot_ && !tearingDown_ && ParkClone(object, subtree)) {
    CompactBehaviours();
    return;
  }
  // The whole subtree goes at once: unlink it first so no freed object is reached through a
  // parent or child pointer.
  for (GameObject* o : subtree) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  for (GameObject* o : subtree) ReleaseObject(*o);
  CompactBehaviours();
}

// --- scenes ------------------------------------------------------------------------------------

bool World::LoadScene(std::string_view name) {
  if (!scenes_ || !scenes_->HasScene(name)) {
    std::fprintf(stderr, "no scene named \"%.*s\"\n", static_cast<int>(name.size()), name.data());
    return false;
  }
  requestedScene_ = std::string(name);
  return true;
}

namespace {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

bool World::LoadSceneNow(std::string_view name) {
  lastLoadErrors_.clear();
  if (!scenes_ || !scenes_->HasScene(name)) {
    lastLoadErrors_.push_back({"", "", "no scene named \"" + std::string(name) + "\""});
    return false;
  }
  DestroyRoots(activeScene_);
  RemoveDestroyed();
  activeScene_.name = std::string(name);

  BeginBuild();
  scenes_->BuildScene(name, *this, lastLoadErrors_);
  EndBuild();
  for (GameObject* root : std::vector<GameObject*>(activeScene_.roots.begin(), activeScene_.roots.end())) Wake(*root);
  ForEachSystem([&](WorldSystem& s) { s.SceneLoaded(activeScene_); });
  sceneLoaded.Invoke(activeScene_);
  // The scene left behind freed far more than a frame ever will: hand it back to the system, so
  // a long run's memory follows the floor it is on rather than the largest it has seen.
  ReturnFreedMemory();
  return lastLoadErrors_.empty();
}

}  // namespace engine
