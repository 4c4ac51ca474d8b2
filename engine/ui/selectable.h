#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"

namespace engine {

// A widget the player presses: a button, a toggle, a slider. Only an interactable one that is
// active and enabled reacts.
class Selectable : public Component {
  UC_ABSTRACT_COMPONENT(Selectable, Component)

public:
  void Fields(FieldVisitor& v) override;

  bool interactable = true;

  void SetInteractable(bool value) { interactable = value; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  // A press at `point` (screen pixels) inside `rect`, the widget's own screen rect.
  virtual void OnPointerClick(Vector2 point, const ScreenRect& rect) = 0;
  // Human-readable location for messages: "Canvas/Shop/Buy.Button".
  std::string Where(const char* field) const;
};

}  // namespace engine
