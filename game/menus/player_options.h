#pragma once

// The options a desktop or phone player expects beyond the look sensitivity, volume, sound and
// control scheme: each kept under a key of its own in the stored settings, stored the moment it is
// changed and applied at once. The game applies what belongs to play (the camera's field of view,
// inverted and per-axis look, camera shake, the hit flash, the size of the interface); the window
// reads the rest (full screen, frame cap, vsync, the resolution scale, the on-screen touch
// controls) through the same
// reader every frame, so the game itself never touches the screen.

#include "engine/math/math.h"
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
  // Each device's look, per axis, times the look sensitivity.
  float horizontalLook = 1;    // the mouse's (and a script's or the autopilot's look motion)
  float verticalLook = 1;
  float padHorizontalLook = 1;
  float padVerticalLook = 1;
  float touchHorizontalLook = 1;
  float touchVerticalLook = 1;
  bool cameraShake = true;
  bool hitFlash = true;
  float uiScale = 1;
  bool fullscreen = false;
  int frameCap = 60;           // frames a second; 0 is no cap
  bool vsync = true;
  TouchControlsMode touchControls = TouchControlsMode::Automatic;
  // The scene is drawn at this percentage of the window's pixels along each side, and stretched
  // to fill it (the interface stays sharp); 0 leaves the choice to the window.
  int resolutionScale = 0;
};

// The stored keys and their bounds, for the repair at start and the README.
inline constexpr const char* kFieldOfViewKey = "FieldOfView";
inline constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 110;
inline constexpr const char* kInvertLookKey = "InvertLook";
inline constexpr const char* kHorizontalLookKey = "HorizontalLookScale";
inline constexpr const char* kVerticalLookKey = "VerticalLookScale";
inline constexpr const char* kPadHorizontalLookKey = "PadHorizontalLookScale";
inline constexpr const char* kPadVerticalLookKey = "PadVerticalLookScale";
inline constexpr const char* kTouchHorizontalLookKey = "TouchHorizontalLookScale";
inline constexpr const char* kTouchVerticalLookKey = "TouchVerticalLookScale";
inline constexpr float kMinLookScale = 0.25f, kMaxLookScale = 4;
inline constexpr const char* kCameraShakeKey = "CameraShake";
inline constexpr const char* kHitFlashKey = "HitFlash";
inline constexpr const char* kUiScaleKey = "UIScale";
inline constexpr const char* kFullscreenKey = "Fullscreen";
inline constexpr const char* kFrameCapKey = "FrameCap";
inline constexpr int kMaxFrameCap = 1000;
inline constexpr const char* kVSyncKey = "VSync";
inline constexpr const char* kTouchControlsKey = "TouchControls";
inline constexpr const char* kResolutionScaleKey = "ResolutionScale";
inline constexpr int kMinResolutionScale = 25, kMaxResolutionScale = 100;  // or 0, automatic
// The fixed scales the options step through after the automatic one.
inline constexpr int kResolutionScaleSteps[] = {50, 75, 100};

// What is stored, with the defaults above for what is absent; out-of-range values are held
// within their bounds (the repair at start has already put bad ones back).
PlayerOptions ReadPlayerOptions(const engine::SettingsStore& settings);

// The devices that look.
enum class LookDevice { Mouse, Pad, Touch };

// Where each device's pair is stored and what it holds now.
const char* HorizontalLookKey(LookDevice device);
const char* VerticalLookKey(LookDevice device);
engine::Vector2 LookPair(const PlayerOptions& options, LookDevice device);

// What a device's look motion is multiplied by before it reaches the player's input. The input
// turns every look motion by the sensitivity times the mouse's pair (the look axes are in mouse
// units), so a pad's or a finger's motion is scaled by its own pair over the mouse's: each device
// ends up turning by the sensitivity times its own pair. The mouse's is (1, 1).
engine::Vector2 LookMotionScale(const PlayerOptions& options, LookDevice device);

// Applies the stored options that belong to play: the look sensitivity ("Sensitivity" times each
// axis's scale) and inversion on the player's input, the touch pair on the on-screen look pads,
// the field of view on the player's camera,
// camera shake, the hit flash and the interface size. Whatever is missing (no player on the
// ending scene) is skipped.
void ApplyPlayerOptions(engine::World& world);

}  // namespace game
