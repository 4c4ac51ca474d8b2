#pragma once

// The scenes the game knows by name, and the names of the rig's objects it looks up.

namespace game {

inline constexpr const char* kSpawnRoom = "SpawnRoom";
inline constexpr const char* kSpawnRoomDemo = "SpawnRoomDemo";
inline constexpr const char* kFloorScene = "Floor";
inline constexpr const char* kFloor2Scene = "Floor 2";
inline constexpr const char* kEndingScene = "EndingScene";

// The touch-control rig's root object, and its panel of on-screen controls.
inline constexpr const char* kRigRootName = "TouchRig";
inline constexpr const char* kRigControlsName = "TouchControls";

}  // namespace game
