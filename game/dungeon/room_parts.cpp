#include "game/dungeon/room_parts.h"

#include <typeinfo>

#include "engine/core/world.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"

namespace game {

Area* EncounterOf(const engine::GameObject& room) { return room.GetComponentInChildren<Area>(); }

namespace {

// A door is told by its type's identity: no type derives from SlidingDoor, so a component is one
// exactly when its type's description is the door's, one per type in the program (as the engine's
// own component lookups take it), and no name is compared. A room has many components to look
// through.
SlidingDoor* AsDoor(engine::Component* component) {
  return &typeid(*component) == &typeid(SlidingDoor) && !component->isMarkedForDestroy()
             ? static_cast<SlidingDoor*>(component)
             : nullptr;
}

// Visits the doors of the active hierarchy in order until `visit` answers true.
template <class F>
bool VisitDoors(const engine::GameObject& object, F&& visit) {
  if (!object.activeInHierarchy()) return false;
  for (const auto& component : object.components()) {
    if (SlidingDoor* door = AsDoor(component.get()); door && visit(*door)) return true;
  }
  for (engine::Transform* child : object.transform().children()) {
    if (VisitDoors(child->gameObject(), visit)) return true;
  }
  return false;
}

}  // namespace

SlidingDoor* DoorOn(const engine::GameObject& room, DoorPosition side) {
  SlidingDoor* found = nullptr;
  VisitDoors(room, [&](SlidingDoor& door) {
    if (door.doorPosition == side) found = &door;
    return found != nullptr;
  });
  return found;
}

void DoorsOf(const engine::GameObject& room, std::vector<SlidingDoor*>& doors) {
  VisitDoors(room, [&](SlidingDoor& door) {
    doors.push_back(&door);
    return false;
  });
}

engine::GameObject* FindFloorPart(engine::World& world, std::string_view name) {
  for (engine::GameObject* root : world.activeScene().roots) {
    if (root->name() == name && root->activeInHierarchy()) return root;
  }
  return world.Find(name);
}

}  // namespace game
