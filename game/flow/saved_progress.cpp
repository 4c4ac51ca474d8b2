/*
 * Builds storage keys and brings stored numbers into range before callers see them.
 */
#include "game/flow/saved_progress.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float StoredFloat(const engine::SettingsStore& settings, const char* key, float defaultValue, float min, float max) {
  float value = settings.GetFloat(key, defaultValue);
  // Tested before the clamp, because NaN fails every comparison and clamp would hand it back.
  // Infinities need no test: they end at min or max.
  if (std::isnan(value)) return defaultValue;
  return std::clamp(value, min, max);
}

}  // namespace

std::string SkillKey(Skills skill) { return engine::EnumName(skill); }

std::string LoadoutSlotKey(int slot) { return "Weapon" + std::to_string(slot); }

float StoredSensitivity(const engine::SettingsStore& settings) {
  return StoredFloat(settings, "Sensitivity", 2.0f, 0.01f, 100.0f);
}

float StoredVolume(const engine::SettingsStore& settings) { return StoredFloat(settings, "Volume", 0.5f, 0.0f, 1.0f); }

// Takes a long long so a sum too big for an int is cut before narrowing: 3,000,000,000 gives
// 1,000,000,000, and -5 gives 0.
int ClampOrbs(long long orbs) { return static_cast<int>(std::clamp<long long>(orbs, 0, kMaxOrbs)); }

}  // namespace game
