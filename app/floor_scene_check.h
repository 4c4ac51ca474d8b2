#pragma once

// The rules a floor scene keeps for the dungeon builder and its room fights, checked before the
// game runs: the rooms under "Rooms" with one named "StartingRoom", the final rooms and (for the
// floors that end in a boss) the four boss rooms, enough rooms for the longest main path, every
// room with its encounter and a door on each side (each door with its arrival point and its
// blocking wall), the portal, the dungeon map, and encounters that can start and finish a fight.
//
// The floor scenes are those the floor table plays; the shape bounds are those of the game
// manager the game keeps (the first scene's, else the floor's own). A floor that breaks a rule
// still builds and plays: the builder skips what it cannot use.

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class ContentLibrary;
}

namespace app {

// Every problem of every floor scene, each naming the scene's file and the object path.
std::vector<engine::ContentError> CheckFloorScenes(engine::ContentLibrary& content);

}  // namespace app
