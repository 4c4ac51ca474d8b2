#pragma once

// What the builder, the doors' checks and the autopilot look for in a room: its encounter and
// its door on a side, both among the room's active objects in hierarchy order.

#include "engine/core/game_object.h"
#include "game/common/enums.h"

namespace game {

class Area;
class SlidingDoor;

// The first encounter in the room's hierarchy (the room itself first); none when it has none.
Area* EncounterOf(const engine::GameObject& room);
// The first door of that side in the room's hierarchy; none when the side has none.
SlidingDoor* DoorOn(const engine::GameObject& room, DoorPosition side);

}  // namespace game
