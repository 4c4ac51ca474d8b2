#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

UC_ENUM(LightType, Directional, Point, Spot)

// A light source: a directional one shines along its object's forward axis; point and spot lights
// reach `range` metres from their object (a spot within `spotAngle` degrees of forward).
class Light final : public Component {
  UC_COMPONENT(Light, Component)

public:
  void Fields(FieldVisitor& v) override;

  LightType lightType = LightType::Point;  // "type" names the component in content
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  bool shadows = false;
  // How much the drawn brightness wavers, as a flame does: 0 steady, 1 from dark to twice as
  // bright. Only the picture flickers; `intensity` stays as set.
  float flicker = 0;
};

}  // namespace engine
