/*
 * Gives each UTC day one seed and prepares the store its run plays from. The date text links the
 * steps: TodayUtc writes it in the form IsDailyDate accepts, DailySeed hashes it, and
 * OpenDailyStore records it beside the player's options. The seed depends on nothing but that
 * text, so a change to the hash or its prefix changes the run of every date.
 */
#include "app/daily_run.h"

#include <chrono>
#include <ctime>

#include "engine/settings/settings_store.h"
#include "game/flow/run_summary_record.h"

namespace app {

namespace {

// The player's choices a daily run keeps: how the game sounds, looks and is held, not how far the
// player has come.
constexpr const char* kOptionKeys[] = {"PolicyAccepted", "Volume", "SoundOn", "Sensitivity", "ControlScheme"};

}  // namespace

std::string TodayUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

bool IsDailyDate(const std::string& date) {
  // The shape is checked before std::stoi runs, so the calls below get digits only and cannot
  // throw.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return false;
  }
  const int year = std::stoi(date.substr(0, 4));
  const unsigned month = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
  const unsigned day = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // ok() knows month lengths and leap years: 2027-02-29 has the right shape and is refused,
  // 2028-02-29 passes.
  return year >= 2000 && ymd.ok();
}

uint64_t DailySeed(const std::string& date) {
  // FNV-1a over the date, then a finaliser, so neighbouring days get unrelated seeds.
  uint64_t hash = 14695981039346656037ull;
  for (char c : "daily " + date) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}

std::unique_ptr<engine::SettingsStore> OpenDailyStore(const std::filesystem::path& dataDir, const std::string& date,
                                                      const engine::SettingsStore& player, std::string& notice) {
  auto store = engine::SettingsStore::Open(dataDir / kDailyStoreFileName, &notice);
  // Emptied before the options go in, so no entry of an earlier daily run survives; an option the
  // player has not stored stays absent.
  store->DeleteAll();
  for (const char* key : kOptionKeys) {
    auto found = player.entries().find(key);
    if (found == player.entries().end()) continue;
    if (const int* i = std::get_if<int>(&found->second)) store->SetInt(key, *i);
    if (const float* f = std::get_if<float>(&found->second)) store->SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&found->second)) store->SetString(key, *s);
  }
  store->SetString(game::kDailyRunDateKey, date);
  return store;
}

}  // namespace app
