#include "game/dungeon/room_parts.h"

#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"

namespace game {

Area* EncounterOf(const engine::GameObject& room) { return room.GetComponentInChildren<Area>(); }

namespace {
SlidingDoor* FirstDoorBelow(const engine::GameObject& object, DoorPosition side) {
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& component : object.components()) {
    auto* door = dynamic_cast<SlidingDoor*>(component.get());
    if (door && !door->isMarkedForDestroy() && door->doorPosition == side) return door;
  }
  for (engine::Transform* child : object.transform().children()) {
    if (SlidingDoor* door = FirstDoorBelow(child->gameObject(), side)) return door;
  }
  return nullptr;
}
}  // namespace

SlidingDoor* DoorOn(const engine::GameObject& room, DoorPosition side) { return FirstDoorBelow(room, side); }

}  // namespace game
