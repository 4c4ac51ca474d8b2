#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Merges the meshes of an object and everything below it into the object's own mesh on the first
// frame, so a room of many static pieces draws as one; the source objects are left switched off.
class MeshCombiner : public engine::Behaviour {
  UC_COMPONENT(MeshCombiner, engine::Behaviour)

public:
  void Start() override;
};

}  // namespace game
