#pragma once

#include "engine/core/behaviour.h"

namespace game {

// The way down. A floor's portal, switched on when its final room is cleared, takes the player to
// the next floor; the hub's portal starts a run at the first floor, or opens the floor chooser
// once a boss has been beaten. It fires once: its trigger volume switches itself off.
class Portal : public engine::Behaviour {
  UC_COMPONENT(Portal, engine::Behaviour)

public:
  bool spawnRoomFloor = false;  // true for the hub's portal
  engine::Ref<engine::GameObject> chooseFloorMenu;

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
