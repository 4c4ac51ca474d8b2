#pragma once

// The daily run: one seed a day, the same for every player, from the UTC date. A daily run keeps
// its own store (daily.db in the data folder) so it never touches the progress of normal runs, and
// starts afresh each time from a new game, with the player's options (consent, sound, look and
// controls) copied in: every player's daily run begins alike.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class SettingsStore;
}

namespace app {

inline constexpr const char* kDailyStoreFileName = "daily.db";

// Today's date in UTC, "2027-01-03".
std::string TodayUtc();
// Whether `date` is a real day written as "YYYY-MM-DD" (years 2000 to 9999).
bool IsDailyDate(const std::string& date);
// The seed of that day's run.
uint64_t DailySeed(const std::string& date);

// The daily run's store in `dataDir`, emptied and given the player's options from `player` and the
// day's date. `notice` gets a line when the file had to be moved aside or kept in memory.
std::unique_ptr<engine::SettingsStore> OpenDailyStore(const std::filesystem::path& dataDir, const std::string& date,
                                                      const engine::SettingsStore& player, std::string& notice);

}  // namespace app
