/*
 * Walks the declared fields of every component under a root and tests the operation and part names
 * found there against the objects that would receive them. CheckHierarchy gives each component a
 * FieldWalker, which hands bindings back to CheckBinding and clips to CheckClip; both settle
 * operations through CheckCall. All problems end in Report, which drops a key it has seen, so the
 * first file checked is the one a shared problem is named in. Templates therefore have to be
 * checked or merged before the scenes that place them.
 */
#include "app/bound_name_check.h"

#include <string_view>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/suggestion.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_call.h"
#include "engine/core/transform.h"
#include "engine/ui/operation_binding.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace app {

namespace {

// Paths of more parts than this are not offered as suggestions: a suggestion is a convenience.
constexpr size_t kMostSuggestedParts = 4096;

// Built by appending: GCC 12's optimiser misreads `"\"" + std::string(text)` as an overlapping copy.
std::string Quoted(std::string_view text) {
  std::string quoted;
  // Two more for the quotes. Quotes inside the text are not escaped: the result is for messages.
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// The components of `target` that receive a call: every behaviour, or those of the named type.
std::vector<engine::Component*> Receivers(engine::GameObject& target, std::string_view componentType) {
  // The pointers are borrowed from `target` and hold only while it keeps its components.
  std::vector<engine::Component*> receivers;
  for (const auto& c : target.components()) {
    // A named type is matched by its exact TypeName and need not be a behaviour; only the empty
    // name asks for behaviours.
    const bool wanted = componentType.empty() ? dynamic_cast<engine::Behaviour*>(c.get()) != nullptr
                                              : componentType == c->TypeName();
    if (wanted) receivers.push_back(c.get());
  }
  return receivers;
}

std::vector<std::string> OperationsOf(const std::vector<engine::Component*>& receivers) {
  // A name appears twice when two receivers declare it; the list only feeds DidYouMean.
  std::vector<std::string> names;
  for (engine::Component* c : receivers) {
    for (std::string& name : engine::OperationNames(*c)) names.push_back(std::move(name));
  }
  return names;
}

// What a widget hands a binding that gives no argument of its own.
engine::OperationArg::Kind PassedBy(const engine::Component& widget) {
  // Matched by type name, so a widget under another name counts as passing nothing.
  const std::string_view type = widget.TypeName();
  if (type == engine::Slider::kTypeName) return engine::OperationArg::Kind::Float;
  if (type == engine::Toggle::kTypeName) return engine::OperationArg::Kind::Bool;
  return engine::OperationArg::Kind::None;
}

// Calling `operation` with `argument` (or, when it is empty, what the widget passes) on
// `receivers`: whether one of them declares it, and why one that does cannot take the argument.
struct CallCheck {
  bool declared = false;
  std::string problem;  // empty when every receiver that declares it takes the argument
};
CallCheck CheckCall(const std::vector<engine::Component*>& receivers, const std::string& operation,
                    const engine::BoundArgument& argument, engine::OperationArg::Kind passed) {
  // A receiver without the operation is passed over, not a fault: with two behaviours of which
  // only the second declares it, `declared` is true and the second alone is judged.
  CallCheck result;
  for (engine::Component* c : receivers) {
    const engine::OperationDesc* op = engine::FindOperation(*c, operation);
    if (!op) continue;
    result.declared = true;
    const std::string call = std::string(c->TypeName()) + "." + operation + " ";
    // Only whether the conversion succeeds matters here; the converted value is dropped.
    engine::OperationArg given;
    std::string problem;
    // With no argument and nothing passed, Resolve still runs, so it decides whether the operation
    // can do without one.
    if (!argument.empty() || passed == engine::OperationArg::Kind::None) {
      if (!argument.Resolve(op->argKind, given, problem)) result.problem = call + problem;
    } else {
      engine::OperationArg value;
      value.kind = passed;
      if (!engine::ConvertOperationArg(value, op->argKind, given)) {
        result.problem = call + "takes " + engine::OperationArgKindName(op->argKind) + ", but the widget passes " +
                         engine::OperationArgKindName(passed) + " and the binding gives no argument of its own";
      }
    }
    // Keeps the first problem; going on would let a later receiver's overwrite it.
    if (!result.problem.empty()) break;
  }
  return result;
}

// Every part below `root` as a curve names it ("Body/Arm"), breadth first, without recursion.
std::vector<std::string> PartPaths(engine::Transform& root) {
  // The list is both queue and result. For Body holding Arm it starts as [Body], and step 0
  // appends "Body/Arm". The root is left out, so paths are relative to it.
  std::vector<std::pair<engine::Transform*, std::string>> parts;
  for (engine::Transform* child : root.children()) parts.emplace_back(child, child->gameObject().name());
  // The limit is tested before a part is expanded, so the list may pass it by one part's children:
  // 4095 parts and a part with 10 children give 4105.
  for (size_t i = 0; i < parts.size() && parts.size() < kMostSuggestedParts; ++i) {
    engine::Transform* part = parts[i].first;
    // A copy, because emplace_back may move the vector's storage and leave a reference into it
    // dangling.
    const std::string path = parts[i].second;
    for (engine::Transform* child : part->children()) parts.emplace_back(child, path + "/" + child->gameObject().name());
  }
  std::vector<std::string> paths;
  for (auto& [part, path] : parts) paths.push_back(std::move(path));
  return paths;
}

// Walks the declared fields of one component, reaching every binding it holds and every clip it
// plays (directly, or through an animator controller's states).
class FieldWalker : public engine::FieldVisitor {
public:
  // `file`, `owner` and `check` are kept by reference, so a walker must not outlive the call that
  // makes it.
  FieldWalker(BoundNameCheck& check, const std::string& file, engine::GameObject& owner, std::string prefix,
              engine::OperationArg::Kind passed)
      : check_(check), file_(file), owner_(owner), prefix_(std::move(prefix)), passed_(passed) {}

  void Visit(const char* name, const engine::TypeDesc* type, void* value, unsigned flags) override {
    // Flags are seen only here, for a whole field; list elements go straight to Walk, and a
    // record's own fields come back through Visit.
    if (flags & engine::kFieldState) return;  // set by the game, not by content
    Walk(prefix_ + "." + name, type, value);
  }

private:
  // Builds the path as it descends: "upgrade_shop/Prev/Button" gains ".onClick" in Visit and "[0]"
  // in the List case, so CheckBinding gets "upgrade_shop/Prev/Button.onClick[0]".
  void Walk(const std::string& path, const engine::TypeDesc* type, void* value) {
    switch (type->kind) {
      case engine::FieldKind::Record:
        // The type name must be compared before the cast, since `value` is untyped. A binding is
        // checked as a whole and its own fields are not walked.
        if (std::string_view(type->record->typeName) == engine::OperationBinding::kTypeName) {
          check_.CheckBinding(file_, owner_, path, *static_cast<engine::OperationBinding*>(value), passed_);
        } else {
          WalkInside(path, [&](FieldWalker& inner) { type->record->fields(value, inner); });
        }
        break;
      case engine::FieldKind::List: {
        const engine::TypeDesc* element = type->list->element;
        // Tested once for the whole list, before its size is asked for or a path is built for each
        // element.
        if (!Holds(element)) break;
        const size_t count = type->list->size(value);
        for (size_t i = 0; i < count; ++i) Walk(path + "[" + std::to_string(i) + "]", element, type->list->at(value, i));
        break;
      }
      case engine::FieldKind::AssetRef: {
        engine::Asset* asset = static_cast<engine::AssetRefBase*>(value)->asset().get();
        // A null asset fails both casts, so nothing is checked for it.
        if (auto* clip = dynamic_cast<engine::AnimationClip*>(asset)) {
          check_.CheckClip(*clip, file_, owner_);
        } else if (auto* controller = dynamic_cast<engine::AnimatorController*>(asset)) {
          // The clips its states play: for an override, those it ends up with, not its base's.
          for (const engine::AnimatorState& state : controller->states) {
            // Two states playing one clip check it twice, but the keys match and each problem is
            // named once.
            if (state.clip) check_.CheckClip(*state.clip, file_, owner_);
          }
        }
        break;
      }
      default:
        break;
    }
  }

  // Whether values of this type can hold a binding or a clip, so long lists of numbers are skipped.
  static bool Holds(const engine::TypeDesc* type) {
    return type->kind == engine::FieldKind::Record || type->kind == engine::FieldKind::AssetRef ||
           type->kind == engine::FieldKind::List;
  }

  template <class F>
  void WalkInside(const std::string& path, F&& fields) {
    // A new walker carries the longer prefix, so this one's stays right for the fields that follow
    // the record.
    FieldWalker inner(check_, file_, owner_, path, passed_);
    fields(inner);
  }

  BoundNameCheck& check_;
  const std::string& file_;
  engine::GameObject& owner_;
  // The object's path and component type, or the path of the record being walked.
  std::string prefix_;
  engine::OperationArg::Kind passed_;
};

}  // namespace

void BoundNameCheck::Report(const std::string& key, engine::ContentError error) {
  // Both vectors grow together, and only for a new key, so keys_[i] belongs to errors_[i]; Merge
  // relies on that.
  if (!reported_.insert(key).second) return;
  keys_.push_back(key);
  errors_.push_back(std::move(error));
}

void BoundNameCheck::Merge(const BoundNameCheck& other) {
  // Replays the other check's problems in their order through Report, under their own keys, so
  // those named here already fall away and the rest can be merged again without repeats.
  for (size_t i = 0; i < other.errors_.size(); ++i) Report(other.keys_[i], other.errors_[i]);
}

void BoundNameCheck::CheckHierarchy(const std::string& file, engine::GameObject& root) {
  // An explicit stack, so a deep hierarchy does not deepen the call stack.
  std::vector<engine::GameObject*> pending{&root};
  while (!pending.empty()) {
    engine::GameObject* object = pending.back();
    pending.pop_back();
    for (const auto& component : object->components()) {
      // A fresh walker for each component, as both the prefix and what the widget passes depend on
      // it.
      FieldWalker walker(*this, file, *object, object->HierarchyPath() + "/" + component->TypeName(), PassedBy(*component));
      component->Fields(walker);
    }
    const auto& children = object->transform().children();
    // Pushed in reverse so they are popped in order: children A and B go on as B, A, and A's whole
    // subtree is checked before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(&(*it)->gameObject());
  }
}

void BoundNameCheck::CheckScene(const std::string& file, engine::World& world) {
  for (engine::GameObject* root : world.activeScene().roots) CheckHierarchy(file, *root);
}

// Tests run from the outside in: target, component, operation, argument. The first failure ends
// the check, so a binding gives at most one problem.
void BoundNameCheck::CheckBinding(const std::string& file, engine::GameObject& owner, const std::string& field,
                                  const engine::OperationBinding& binding, engine::OperationArg::Kind passed) {
  if (binding.operation.empty()) return;  // nothing bound
  // The same binding, cloned from a template into a scene, gives the same key: it leaves out the
  // paths, which differ, and keeps enough names around it that two different bindings rarely share one.
  engine::GameObject* target = binding.target.get();
  const engine::Transform* parent = owner.transform().parent();
  // For the field "upgrade_shop/Prev/Button.onClick[0]" calling PreviousPagex on Panel with no
  // component named, the key is
  // "binding|upgrade_shop/Prev|Button.onClick[0]|Panel||PreviousPagex". A field without a slash is
  // kept whole, since rfind then gives npos and npos + 1 is 0.
  const std::string key = "binding|" + (parent ? parent->gameObject().name() : std::string()) + "/" + owner.name() + "|" +
                          field.substr(field.rfind('/') + 1) + "|" + (target ? target->name() : std::string()) + "|" +
                          binding.component + "|" + binding.operation;
  if (!target) {
    Report(key, {file, field + ".target", "the binding calls " + Quoted(binding.operation) + " but names no target object"});
    return;
  }
  const std::string targetPath = Quoted(target->HierarchyPath());
  // The call is for the object itself, so no component is searched and one operation name is
  // accepted.
  if (binding.component == engine::OperationBinding::kObjectComponent) {
    if (binding.operation != engine::OperationBinding::kObjectOperation) {
      Report(key, {file, field + ".operation",
                   "an object's own operation is " + Quoted(engine::OperationBinding::kObjectOperation) + ", not " +
                       Quoted(binding.operation) +
                       engine::DidYouMean(binding.operation, {engine::OperationBinding::kObjectOperation})});
    }
    return;
  }
  std::vector<engine::Component*> receivers = Receivers(*target, binding.component);
  // Without a component name an empty list goes on to CheckCall, which finds nothing declared, and
  // the message then speaks of a missing behaviour.
  if (!binding.component.empty() && receivers.empty()) {
    std::vector<std::string> present;
    for (const auto& c : target->components()) present.push_back(c->TypeName());
    Report(key, {file, field + ".component",
                 "no " + binding.component + " on " + targetPath + engine::DidYouMean(binding.component, present)});
    return;
  }
  const CallCheck call = CheckCall(receivers, binding.operation, binding.argument, passed);
  // Has to come before the look at `problem`, which is also empty when no receiver declares the
  // operation.
  if (!call.declared) {
    Report(key, {file, field + ".operation",
                 "no " + (binding.component.empty() ? std::string("behaviour") : binding.component) + " of " + targetPath +
                     " has an operation " + Quoted(binding.operation) +
                     engine::DidYouMean(binding.operation, OperationsOf(receivers))});
  } else if (!call.problem.empty()) {
    Report(key, {file, field, call.problem});
  }
}

// Problems are filed under the clip's file but depend on the player, so the key holds the player's
// name: two differently named objects playing one clip are each reported, while clones of one name
// share a report.
void BoundNameCheck::CheckClip(const engine::AnimationClip& clip, const std::string& file, engine::GameObject& player) {
  const std::string clipFile = content_.DisplayPath(std::string(engine::AnimationClip::kAssetFolder) + "/" +
                                                    clip.assetName() + ".json");
  const std::string playedBy = " (played by " + Quoted(player.HierarchyPath()) + " of " + file + ")";
  // Events go to the behaviours of the playing object itself, not to those of its children.
  const std::vector<engine::Component*> receivers = Receivers(player, "");
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const engine::AnimationEvent& event = clip.events[i];
    if (event.operation.empty()) continue;  // the clip reports that itself
    const std::string where = "events[" + std::to_string(i) + "]";
    // No widget stands behind an event, so its own argument is all the operation can get.
    const CallCheck call = CheckCall(receivers, event.operation, event.argument, engine::OperationArg::Kind::None);
    const std::string key = "clip|" + clipFile + "|" + where + "|" + player.name();
    if (!call.declared) {
      Report(key, {clipFile, where + ".operation",
                   "no behaviour of the object playing the clip has an operation " + Quoted(event.operation) + playedBy +
                       engine::DidYouMean(event.operation, OperationsOf(receivers))});
    } else if (!call.problem.empty()) {
      Report(key, {clipFile, where, call.problem + playedBy});
    }
  }
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const std::string& path = clip.curves[i].path;
    // Paths are looked up from the player's transform, the same starting point PartPaths uses for
    // its suggestions.
    if (path.empty() || player.transform().Find(path)) continue;
    const std::string where = "curves[" + std::to_string(i) + "].path";
    // The hierarchy is listed for suggestions only once a path has failed, not for every curve.
    Report("clip|" + clipFile + "|" + where + "|" + player.name(),
           {clipFile, where,
            "no part " + Quoted(path) + " under the object playing the clip" + playedBy +
                engine::DidYouMean(path, PartPaths(player.transform()))});
  }
}

}  // namespace app
