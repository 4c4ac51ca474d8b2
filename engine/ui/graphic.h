#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

// Something a canvas draws: a text or an image. A graphic that is a pointer target catches
// pointer presses, so one drawn over a button shields it.
class Graphic : public Component {
  UC_ABSTRACT_COMPONENT(Graphic, Component)

public:
  void Fields(FieldVisitor& v) override;

  Color color = Color::White();
  bool raycastTarget = true;

  void SetColor(Color c) { color = c; }
};

}  // namespace engine
