#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace game {

// The floor chooser the hub's portal opens once a boss is beaten: a button per later starting
// floor, each shown when its boss has been beaten (buttons 0, 1 and 2 for the first, second and
// third boss), each calling ChooseFloor with the floor index set on it.
class ChooseFloorMenu : public engine::Behaviour {
  UC_COMPONENT(ChooseFloorMenu, engine::Behaviour)

public:
  std::vector<engine::Ref<engine::GameObject>> floorButtons;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // Starts the run at that floor: no advert, the chosen index kept as it is.
  void ChooseFloor(int floor);
};

}  // namespace game
