#pragma once

namespace game {

// The scene played at a floor index: "Floor", "Floor 2", or "EndingScene" after the last floor.
const char* FloorSceneName(int floorIndex);
// Floors 2, 5, 8 and 11 end in a boss room.
bool IsBossFloor(int floorIndex);

}  // namespace game
