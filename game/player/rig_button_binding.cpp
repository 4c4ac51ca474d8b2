/*
 * Polls one named rig button each frame and, on the frame it goes down, runs the bound operations
 * in list order.
 */
#include "game/player/rig_button_binding.h"

#include "engine/core/world.h"
#include "rig/controls.h"

namespace game {

void RigButtonBinding::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("buttonName", buttonName);
  v("onPressed", onPressed);
}

void RigButtonBinding::Update() {
  if (buttonName.empty() || !rig::Controls::Of(*world()).GetButtonDown(buttonName)) return;
  // A copy: an operation may change this list's object.
  const std::vector<engine::OperationBinding> bindings = onPressed;
  // Built before the loop, so no member is read once an operation may have destroyed this object.
  const std::string where = gameObject().HierarchyPath() + ".RigButtonBinding.onPressed";
  for (size_t i = 0; i < bindings.size(); ++i) bindings[i].Invoke(where + "[" + std::to_string(i) + "]");
}

}  // namespace game
