#pragma once

#include "engine/math/math.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

class Collider;

// What a ray, sphere cast or body sweep struck first. The collider pointer is good for the rest of
// the frame only; keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
};

// Whether a query sees trigger colliders. Queries see them unless told otherwise.
UC_ENUM(QueryTriggers, Collide, Ignore)

}  // namespace engine
