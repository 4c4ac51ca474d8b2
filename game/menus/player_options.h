#pragma once

// The options a desktop or phone player expects beyond the look sensitivity, volume, sound and
// control scheme: each kept under a key of its own in the stored settings, stored the moment it is
// changed and applied at once. The game applies what belongs to play (the camera's field of view,
// inverted and per-axis look, camera shake, the hit flash, the size of the interface); the window
// reads the rest (full screen, frame cap, vsync, the on-screen touch controls) through the same
// reader every frame, so the game itself never touches the screen.

#include "engine/settings/settings_store.h"

namespace engine {
class World;
}

namespace game {

// How the on-screen touch controls are shown.
enum class TouchControlsMode { Automatic = 0, Shown = 1, Hidden = 2 };

struct PlayerOptions {
  float fieldOfView = 60;      // degrees, vertical
  bool invertLook = false;     // pushing up looks down
  float horizontalLook = 1;    // times the look sensitivity, for every device
  float verticalLook = 1;
  bool cameraShake = true;
  bool hitFlash = true;
  float uiScale = 1;
  bool fullscreen = false;
  int frameCap = 60;           // frames a second; 0 is no cap
  bool vsync = true;
  TouchControlsMode touchControls = TouchControlsMode::Automatic;
};

// The stored keys and their bounds, for the repair at start and the README.
inline constexpr const char* kFieldOfViewKey = "FieldOfView";
inline constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 110;
inline constexpr const char* kInvertLookKey = "InvertLook";
inline constexpr const char* kHorizontalLookKey = "HorizontalLookScale";
inline constexpr const char* kVerticalLookKey = "VerticalLookScale";
inline constexpr float kMinLookScale = 0.25f, kMaxLookScale = 4;
inline constexpr const char* kCameraShakeKey = "CameraShake";
inline constexpr const char* kHitFlashKey = "HitFlash";
inline constexpr const char* kUiScaleKey = "UIScale";
inline constexpr const char* kFullscreenKey = "Fullscreen";
inline constexpr const char* kFrameCapKey = "FrameCap";
inline constexpr int kMaxFrameCap = 1000;
inline constexpr const char* kVSyncKey = "VSync";
inline constexpr const char* kTouchControlsKey = "TouchControls";

// What is stored, with the defaults above for what is absent; out-of-range values are held
// within their bounds (the repair at start has already put bad ones back).
PlayerOptions ReadPlayerOptions(const engine::SettingsStore& settings);

// Applies the stored options that belong to play: the look sensitivity ("Sensitivity" times each
// axis's scale) and inversion on the player's input, the field of view on the player's camera,
// camera shake, the hit flash and the interface size. Whatever is missing (no player on the
// ending scene) is skipped.
void ApplyPlayerOptions(engine::World& world);

}  // namespace game
