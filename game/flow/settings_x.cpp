#include "game/flow/settings_x.h"

namespace game {

void SettingsX::SetBool(engine::SettingsStore& settings, std::string_view name, bool value) {
  settings.SetInt(name, value ? 1 : 0);
}

bool SettingsX::GetBool(engine::SettingsStore& settings, std::string_view name) {
  return GetBool(settings, name, false);
}

bool SettingsX::GetBool(engine::SettingsStore& settings, std::string_view name, bool defaultValue) {
  // A key present with another type is present: it reads as false, not as the default.
  if (!settings.HasKey(name)) return defaultValue;
  return settings.GetInt(name, 0) == 1;
}

}  // namespace game
