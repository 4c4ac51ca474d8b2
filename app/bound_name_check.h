#pragma once

// Names that content hands to the running game are resolved before it runs: the operation each
// button, slider, toggle, rig binding and animation event calls, against the behaviours of the
// object that will receive it; and the part each animation curve moves, against the hierarchy of
// the object that plays the clip. Without this check a typo is found only when the call fires
// (a line on stderr) or never (a curve that moves nothing).
//
//   content/templates/ui/upgrade_shop.json: upgrade_shop/Prev/Button.onClick[0].operation:
//   no behaviour of "upgrade_shop/Panel" has an operation "PreviousPagex" (did you mean "PreviousPage"?)
//
// A clip's problems are named in the clip's own file, where the fix goes, with the object that
// plays it. Scenes repeat the objects of the templates they place: a problem already named in a
// template is not named again for each scene that places it.

#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/field_visitor.h"

namespace engine {
class AnimationClip;
class ContentLibrary;
class GameObject;
struct OperationBinding;
}  // namespace engine

namespace app {

class BoundNameCheck {
public:
  explicit BoundNameCheck(const engine::ContentLibrary& content) : content_(content) {}

  // Every object of the hierarchy under `root`, which `file` writes.
  void CheckHierarchy(const std::string& file, engine::GameObject& root);
  // Every root of the scene built in `world`.
  void CheckScene(const std::string& file, engine::World& world);

  const std::vector<engine::ContentError>& errors() const { return errors_; }
  // Adds the problems of `other` that this check has not named already.
  void Merge(const BoundNameCheck& other);

  // Called while walking a component's fields.
  // `passed`: what the widget holding the binding hands the call when the binding gives no
  // argument of its own (a slider its value, a toggle its state), or None.
  void CheckBinding(const std::string& file, engine::GameObject& owner, const std::string& field,
                    const engine::OperationBinding& binding, engine::OperationArg::Kind passed);
  void CheckClip(const engine::AnimationClip& clip, const std::string& file, engine::GameObject& player);

private:
  // Adds the problem unless the same one (by `key`, which leaves out the file) was named before.
  void Report(const std::string& key, engine::ContentError error);

  const engine::ContentLibrary& content_;
  std::vector<engine::ContentError> errors_;
  std::vector<std::string> keys_;  // beside errors_
  std::set<std::string> reported_;
};

}  // namespace app
