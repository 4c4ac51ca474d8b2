#include "game/menus/stored_options.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/ui/ui_scale.h"
#include "game/menus/player_options.h"

namespace game {

namespace {

enum class Kind { Float, Int };

struct StoredOption {
  const char* key;
  Kind kind;
  double min, max;      // inclusive bounds of a sound value
  double defaultValue;  // written back in place of a bad one
  bool orZero = false;  // 0 is sound too, below the bounds (an "automatic" choice)
};

// Booleans are the ints 0 and 1; the tutorial phase's default is the one an absent key reads as.
constexpr StoredOption kOptions[] = {
    {"Sensitivity", Kind::Float, kMinSensitivity, kMaxSensitivity, kDefaultSensitivity},
    {"Volume", Kind::Float, 0, 1, kDefaultVolume},
    {"SoundOn", Kind::Int, 0, 1, 1},
    {"ControlScheme", Kind::Int, 0, 1, 0},
    {"PolicyAccepted", Kind::Int, 0, 1, 0},
    {"Difficulty", Kind::Int, 0, 4, 1},
    {"GamePlayTutorialPhase", Kind::Int, 0, 3, 3},
    {kFieldOfViewKey, Kind::Float, kMinFieldOfView, kMaxFieldOfView, 60},
    {kInvertLookKey, Kind::Int, 0, 1, 0},
    {kHorizontalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kVerticalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kPadHorizontalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kPadVerticalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kTouchHorizontalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kTouchVerticalLookKey, Kind::Float, kMinLookScale, kMaxLookScale, 1},
    {kCameraShakeKey, Kind::Int, 0, 1, 1},
    {kHitFlashKey, Kind::Int, 0, 1, 1},
    {kUiScaleKey, Kind::Float, engine::UiScale::kMin, engine::UiScale::kMax, 1},
    {kFullscreenKey, Kind::Int, 0, 1, 0},
    {kFrameCapKey, Kind::Int, 0, kMaxFrameCap, 60},
    {kVSyncKey, Kind::Int, 0, 1, 1},
    {kTouchControlsKey, Kind::Int, 0, 2, 0},
    {kResolutionScaleKey, Kind::Int, kMinResolutionScale, kMaxResolutionScale, 0, true},
};

// Why the stored value cannot be used, or empty when it can.
std::string Problem(const engine::SettingsStore& settings, const StoredOption& option) {
  if (option.kind == Kind::Float) {
    const float value = settings.GetFloat(option.key, NAN);
    if (std::isnan(value)) return "is not a number";
    if (value < option.min || value > option.max) return "is " + std::to_string(value) + ", outside its range";
    return {};
  }
  // A key of another type reads as whichever default is asked for.
  const int low = settings.GetInt(option.key, INT_MIN);
  if (low == INT_MIN && settings.GetInt(option.key, INT_MAX) == INT_MAX) return "is not a whole number";
  if (option.orZero && low == 0) return {};
  if (low < option.min || low > option.max) return "is " + std::to_string(low) + ", outside its range";
  return {};
}

}  // namespace

int RepairStoredOptions(engine::SettingsStore& settings, std::ostream& problems) {
  int repaired = 0;
  for (const StoredOption& option : kOptions) {
    if (!settings.HasKey(option.key)) continue;
    const std::string problem = Problem(settings, option);
    if (problem.empty()) continue;
    if (option.kind == Kind::Float) {
      settings.SetFloat(option.key, static_cast<float>(option.defaultValue));
    } else {
      settings.SetInt(option.key, static_cast<int>(option.defaultValue));
    }
    problems << "stored settings: \"" << option.key << "\" " << problem << " (" << option.min << " to "
             << option.max << (option.orZero ? ", or 0" : "") << "); set back to its default, " << option.defaultValue
             << "\n";
    ++repaired;
  }
  return repaired;
}

}  // namespace game
