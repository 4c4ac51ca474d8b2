#pragma once

// What one run came to: how deep it went, what it cleared and killed, what it gathered and held,
// how long it took and the seed that replays it. The run summary keeps one while a run lasts
// (run_summary.h); the last finished one is stored under "LastRunSummary" as JSON text, and the
// summary panel and the headless run show it in the words below.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_store.h"
#include "game/common/enums.h"

namespace game {

// The stored key of the last finished run.
inline constexpr const char* kLastRunSummaryKey = "LastRunSummary";
// Present in the store of a daily run: the UTC date ("2027-01-03") whose seed it plays.
inline constexpr const char* kDailyRunDateKey = "DailyRunDate";
// A stored value longer than this is not read at all: a real one is a few hundred bytes.
inline constexpr size_t kMaxStoredRunSummaryBytes = 64 * 1024;
// At most this many enemy kinds are kept; a run meets nine, a boss or two besides.
inline constexpr size_t kMaxEnemyKinds = 64;
// Kind names longer than this are cut, so a stray object name cannot bloat the stored value.
inline constexpr size_t kMaxEnemyKindLength = 64;
// Floor indices a record holds lie within plus or minus this.
inline constexpr int kMaxFloorIndex = 1'000'000;

// How a run ended: still going, at a death that sent the player back to the hub, or at the ending.
UC_ENUM(RunOutcome, InProgress, Died, Cleared)

struct RunRecord {
  RunOutcome outcome = RunOutcome::InProgress;
  uint64_t seed = 0;           // the world's random seed: `--seed` with it replays the run
  int firstFloor = 0;          // floor indices as the game counts them (FLOOR 1 is index 0)
  int deepestFloor = 0;
  int roomsCleared = 0;
  std::map<std::string, int> kills;  // by enemy kind (the enemy template's name)
  int orbsGathered = 0;
  std::vector<RuneType> runes;  // held when the run ended, in rune order
  double secondsPlayed = 0;     // game time: a paused game does not count
  std::string daily;            // the date of the daily run this was ("2027-01-03"); empty for others

  int totalKills() const;
  // Floors from the first to the deepest, both counted.
  int floorsReached() const { return deepestFloor - firstFloor + 1; }
  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

// The record as the JSON text that is stored.
std::string RunRecordToJson(const RunRecord& record);
// The record a stored text holds; none, with `problem` saying what is wrong with it, when the text
// is not such a record (not JSON, a field missing or of the wrong kind, a number out of range).
std::optional<RunRecord> RunRecordFromJson(std::string_view text, std::string& problem);

// Stores the record as the last finished run; it is committed with the frame's other writes.
void StoreLastRun(engine::SettingsStore& settings, const RunRecord& record);
// The last finished run; none when nothing is stored. A damaged stored value also reads as none,
// and `problem` then names the key and what is wrong, so the caller can say so.
std::optional<RunRecord> LoadLastRun(const engine::SettingsStore& settings, std::string& problem);

// --- the words the panel and the headless run use --------------------------------------------------

// "4:05", "1:02:03".
std::string TimePlayedText(double seconds);
// "Imp 6, Ghoul 5, Hound 3": most first, then by name; "none" without kills.
std::string KillsByKindText(const RunRecord& record);
// "OneUp, DoubleOrbs"; "none" without runes.
std::string RunesText(const RunRecord& record);
// "FLOOR 1 TO FLOOR 3", or "FLOOR 2" for a run of one floor.
std::string FloorsText(const RunRecord& record);
// "YOU DIED ON FLOOR 3", "RUN COMPLETE" (the ending), "RUN IN PROGRESS ON FLOOR 3".
std::string OutcomeText(const RunRecord& record);

// The summary as a few lines of plain text, for the headless run's output.
std::vector<std::string> RunSummaryLines(const RunRecord& record);

}  // namespace game
