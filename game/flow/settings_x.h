#pragma once

#include <string_view>

#include "engine/settings/settings_store.h"

namespace game {

// Booleans in the stored settings, kept as the ints 1 and 0. Only an int of exactly 1 reads as true:
// a stored 2, or a key of another type, reads as false, and progress flags rely on that.
class SettingsX {
 public:
  static void SetBool(engine::SettingsStore& settings, std::string_view name, bool value);  // 1 or 0
  // Absent -> false; true exactly when the int is 1.
  static bool GetBool(engine::SettingsStore& settings, std::string_view name);
  // Absent -> defaultValue; present -> true exactly when the int is 1.
  static bool GetBool(engine::SettingsStore& settings, std::string_view name, bool defaultValue);
};

}  // namespace game
