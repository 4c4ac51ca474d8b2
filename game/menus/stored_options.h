#pragma once

// The options and menu choices kept in the stored settings, and their repair. The stored settings
// are outside input (a hand-edited or damaged file may hold anything): a value of the wrong type
// or out of its range is put back to its default, with one line on the error stream naming the
// key, so every later reader plays with a sound value.

#include <iosfwd>

#include "engine/settings/settings_store.h"

namespace game {

// The look-sensitivity slider's bounds; a stored sensitivity outside them is a damaged one.
inline constexpr float kMinSensitivity = 0.1f;
inline constexpr float kMaxSensitivity = 10.0f;
inline constexpr float kDefaultSensitivity = 2.0f;
inline constexpr float kDefaultVolume = 0.5f;

// Checks "Sensitivity", "Volume", "SoundOn", "ControlScheme", "PolicyAccepted", "Difficulty" and
// "GamePlayTutorialPhase", and the further options of player_options.h. An absent key is left absent; a bad one gets its default written and a
// line on `problems`. Returns the number of keys repaired.
int RepairStoredOptions(engine::SettingsStore& settings, std::ostream& problems);

}  // namespace game
