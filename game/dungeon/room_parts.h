#pragma once

// What the builder, the doors' checks and the autopilot look for in a room: its encounter and
// its door on a side, both among the room's active objects in hierarchy order.

#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "game/common/enums.h"

namespace engine {
class World;
}

namespace game {

class Area;
class SlidingDoor;

// The first encounter in the room's hierarchy (the room itself first); none when it has none.
Area* EncounterOf(const engine::GameObject& room);
// The first door of that side in the room's hierarchy; none when the side has none.
SlidingDoor* DoorOn(const engine::GameObject& room, DoorPosition side);
// Every door of the room's hierarchy, in hierarchy order, appended to `doors`.
void DoorsOf(const engine::GameObject& room, std::vector<SlidingDoor*>& doors);
// A scene object the builder reads by name: a root object of that name when there is one (floor
// scenes keep "Rooms", "FinalRooms", "BossRooms" and "PortalNormal" at the top), else the first
// active object of that name.
engine::GameObject* FindFloorPart(engine::World& world, std::string_view name);

}  // namespace game
