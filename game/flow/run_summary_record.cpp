/*
 * Turns a run record into JSON text and back, keeps the last one in the settings store, and words
 * it for display. Reading is strict: the text passes a size check, the parser, a reader that tests
 * each field's type and range, and last a check between the two floors, and the first failure
 * leaves its reason in the caller's problem string. Because a record is handed out only after all
 * of these, the wording functions can do plain arithmetic on one that was loaded.
 */
#include "game/flow/run_summary_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/flow/saved_progress.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Bounds of what a stored record may hold; anything outside is a damaged value, not a run.
constexpr int kMaxCount = 1'000'000'000;
constexpr double kMaxSeconds = 1e8;  // the engine's game clock stops there too

// Looks the name up in the enum's descriptor and writes value only on a match, so the caller's
// variable keeps its content on failure.
template <class E>
bool EnumFromName(const std::string& name, E& value) {
  int number = 0;
  if (!UcEnumDesc(static_cast<E*>(nullptr))->FromName(name, number)) return false;
  value = static_cast<E>(number);
  return true;
}

// Reads one field of the stored object; each returns false with `problem` set when it cannot.
class FieldReader {
public:
  // Both references are kept, not copied, so the parsed object and the problem string must outlive
  // the reader.
  FieldReader(const Json& object, std::string& problem) : object_(object), problem_(problem) {}

  bool Int(const char* key, int minimum, int maximum, int& out) {
    const Json* value = Find(key);
    if (!value) return false;
    // A number written as 3.0 parses as floating point and is refused here, although its value is
    // whole.
    if (!value->is_number_integer()) return Fail(key, "expected a whole number, got " + value->dump());
    const long long n = WholeNumber(*value);
    // The range is tested in long long before narrowing to int: a stored 3000000000 is refused
    // instead of wrapping to a negative count.
    if (n < minimum || n > maximum) return Fail(key, OutOfRange(*value, minimum, maximum));
    out = static_cast<int>(n);
    return true;
  }
  bool Seed(const char* key, uint64_t& out) {
    const Json* value = Find(key);
    if (!value) return false;
    // The parser keeps every whole number from 0 up as unsigned, so a negative one fails here.
    if (!value->is_number_unsigned()) {
      return Fail(key, "expected a whole number from 0 to 18446744073709551615, got " + value->dump());
    }
    out = value->get<uint64_t>();
    return true;
  }
  bool Seconds(const char* key, double& out) {
    const Json* value = Find(key);
    if (!value) return false;
    // Whole numbers pass as well as fractions, so both 90 and 90.5 are read.
    if (!value->is_number()) return Fail(key, "expected a number of seconds, got " + value->dump());
    const double s = value->get<double>();
    if (!std::isfinite(s) || s < 0 || s > kMaxSeconds) return Fail(key, "expected 0 to 1e8 seconds, got " + value->dump());
    out = s;
    return true;
  }
  bool Outcome(const char* key, RunOutcome& out) {
    const Json* value = Find(key);
    if (!value) return false;
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // string.
    if (!value->is_string() || !EnumFromName(value->get<std::string>(), out)) {
      return Fail(key, "expected \"InProgress\", \"Died\" or \"Cleared\", got " + value->dump());
    }
    return true;
  }
  // Accepts only what RunSummary::EnemyKilled can produce: at most kMaxEnemyKinds entries, with
  // names neither empty nor longer than kMaxEnemyKindLength. An empty object is valid and means no
  // kills. Entries read before a failure stay in out, so the caller must drop the record when this
  // returns false.
  bool Kills(const char* key, std::map<std::string, int>& out) {
    const Json* value = Find(key);
    if (!value) return false;
    if (!value->is_object()) return Fail(key, "expected an object of kills by enemy kind, got " + value->dump());
    if (value->size() > kMaxEnemyKinds) return Fail(key, "more than " + std::to_string(kMaxEnemyKinds) + " enemy kinds");
    for (const auto& [kind, count] : value->items()) {
      // Names the single entry in messages about its count, for example "kills.Imp".
      const std::string where = std::string(key) + "." + kind;
      if (kind.empty() || kind.size() > kMaxEnemyKindLength) return Fail(key, "an enemy kind of " + std::to_string(kind.size()) + " characters");
      if (!count.is_number_integer()) return Fail(where.c_str(), "expected a whole number, got " + count.dump());
      const long long n = WholeNumber(count);
      if (n < 0 || n > kMaxCount) return Fail(where.c_str(), OutOfRange(count, 0, kMaxCount));
      out[kind] = static_cast<int>(n);
    }
    return true;
  }
  // Keeps the stored order. An empty list is valid, but a repeated rune is refused, because a run
  // holds each rune at most once.
  bool Runes(const char* key, std::vector<RuneType>& out) {
    const Json* value = Find(key);
    if (!value) return false;
    if (!value->is_array()) return Fail(key, "expected a list of rune names, got " + value->dump());
    for (const Json& name : *value) {
      RuneType rune{};
      if (!name.is_string() || !EnumFromName(name.get<std::string>(), rune)) {
        return Fail(key, "expected rune names such as \"OneUp\", got " + name.dump());
      }
      if (std::find(out.begin(), out.end(), rune) != out.end()) return Fail(key, "the rune " + name.dump() + " is listed twice");
      out.push_back(rune);
    }
    return true;
  }

private:
  // The pointer leads into the parsed object and is valid only as long as that object lives. On
  // null the problem is already set, so callers just return false.
  const Json* Find(const char* key) {
    auto it = object_.find(key);
    if (it == object_.end()) {
      problem_ = std::string("\"") + key + "\" is missing";
      return nullptr;
    }
    return &*it;
  }
  bool Fail(const char* key, const std::string& what) {
    problem_ = std::string(key) + ": " + what;
    return false;
  }
  // A whole number of the text; the huge unsigned ones, which would wrap as signed, read as just
  // past every bound.
  static long long WholeNumber(const Json& value) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kMaxCount)) return kMaxCount + 1LL;
    return value.get<long long>();
  }
  // Takes the JSON value and not the result of WholeNumber, so the message shows the figure as
  // stored even where WholeNumber has replaced it with 1000000001.
  static std::string OutOfRange(const Json& value, long long minimum, long long maximum) {
    return "expected " + std::to_string(minimum) + " to " + std::to_string(maximum) + ", got " + value.dump();
  }

  const Json& object_;
  std::string& problem_;
};

}  // namespace

int RunRecord::totalKills() const {
  // Summed in long long because several kinds may each hold up to kMaxCount: three at 1000000000
  // make 3000000000, which an int cannot hold, and the result is capped at 1000000000.
  long long total = 0;
  for (const auto& [kind, count] : kills) total += count;
  return static_cast<int>(std::min<long long>(total, kMaxCount));
}

std::string RunRecordToJson(const RunRecord& record) {
  Json runes = Json::array();
  for (RuneType rune : record.runes) runes.push_back(engine::EnumName(rune));
  Json kills = Json::object();
  for (const auto& [kind, count] : record.kills) kills[kind] = count;
  // A JSON object keeps its keys sorted, so the same run always stores the same text.
  Json object = Json::object();
  object["outcome"] = engine::EnumName(record.outcome);
  object["seed"] = record.seed;
  object["firstFloor"] = record.firstFloor;
  object["deepestFloor"] = record.deepestFloor;
  object["roomsCleared"] = record.roomsCleared;
  object["kills"] = std::move(kills);
  object["orbsGathered"] = record.orbsGathered;
  object["runes"] = std::move(runes);
  object["secondsPlayed"] = record.secondsPlayed;
  // The key is left out for an ordinary run, and RunRecordFromJson reads its absence as an empty
  // date.
  if (!record.daily.empty()) object["daily"] = record.daily;
  return object.dump();
}

std::optional<RunRecord> RunRecordFromJson(std::string_view text, std::string& problem) {
  problem.clear();
  // Checked before parsing, so an oversized value costs no parsing work.
  if (text.size() > kMaxStoredRunSummaryBytes) {
    problem = "it is " + std::to_string(text.size()) + " bytes long, more than a run summary ever is";
    return std::nullopt;
  }
  // With exceptions off, malformed text yields a discarded value, which the next test turns into a
  // problem message.
  const Json object = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (object.is_discarded()) {
    problem = "it is not JSON text";
    return std::nullopt;
  }
  if (!object.is_object()) {
    problem = "expected a JSON object, got " + std::string(object.type_name());
    return std::nullopt;
  }
  RunRecord record;
  FieldReader read(object, problem);
  // The chain stops at the first field that fails, so problem describes that field and is not
  // overwritten by later ones. Keys not asked for here are ignored.
  const bool ok = read.Outcome("outcome", record.outcome) && read.Seed("seed", record.seed) &&
                  read.Int("firstFloor", -kMaxFloorIndex, kMaxFloorIndex, record.firstFloor) &&
                  read.Int("deepestFloor", -kMaxFloorIndex, kMaxFloorIndex, record.deepestFloor) &&
                  read.Int("roomsCleared", 0, kMaxCount, record.roomsCleared) && read.Kills("kills", record.kills) &&
                  read.Int("orbsGathered", 0, kMaxOrbs, record.orbsGathered) && read.Runes("runes", record.runes) &&
                  read.Seconds("secondsPlayed", record.secondsPlayed);
  if (!ok) return std::nullopt;
  if (auto daily = object.find("daily"); daily != object.end()) {
    if (!daily->is_string() || daily->get<std::string>().size() != 10) {
      problem = "daily: expected a date as \"2027-01-03\"";
      return std::nullopt;
    }
    record.daily = daily->get<std::string>();
  }
  // Guards floorsReached(), which would otherwise give zero or less: first 4 and deepest 2 would
  // count as -1 floors. Equal floors are a run of one floor.
  if (record.deepestFloor < record.firstFloor) {
    problem = "deepestFloor: " + std::to_string(record.deepestFloor) + " lies above firstFloor " +
              std::to_string(record.firstFloor);
    return std::nullopt;
  }
  return record;
}

void StoreLastRun(engine::SettingsStore& settings, const RunRecord& record) {
  settings.SetString(kLastRunSummaryKey, RunRecordToJson(record));
}

// An empty result has two meanings that only problem tells apart: it stays empty when nothing is
// stored, and is filled when a stored value could not be read.
std::optional<RunRecord> LoadLastRun(const engine::SettingsStore& settings, std::string& problem) {
  problem.clear();
  if (!settings.HasKey(kLastRunSummaryKey)) return std::nullopt;
  // A key stored as a number reads as the empty default, which the parser refuses below.
  const std::string text = settings.GetString(kLastRunSummaryKey);
  std::optional<RunRecord> record = RunRecordFromJson(text, problem);
  if (!record) problem = std::string("the stored \"") + kLastRunSummaryKey + "\" cannot be read (" + problem + ")";
  return record;
}

// --- words ---------------------------------------------------------------------------------------------

std::string TimePlayedText(double seconds) {
  // The clamp comes before the conversion to a whole number, so the value fits and is not
  // negative. Fractions are dropped: 59.9 seconds shows as "0:59".
  const long long whole = static_cast<long long>(std::clamp(seconds, 0.0, kMaxSeconds));
  char text[32];
  if (whole >= 3600) {
    // For 3723 seconds: 3723 / 3600 is 1 hour, 3723 / 60 is 62 and 62 % 60 leaves 2 minutes, 3723
    // % 60 leaves 3 seconds, giving "1:02:03".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string KillsByKindText(const RunRecord& record) {
  std::vector<std::pair<std::string, int>> kinds(record.kills.begin(), record.kills.end());
  // The map hands the kinds over sorted by name, and the stable sort keeps that order among equal
  // counts: Ghoul 5, Hound 3, Imp 5 becomes "Ghoul 5, Imp 5, Hound 3".
  std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [kind, count] : kinds) {
    // A stored count of 0 is valid, so kinds without kills are skipped here; if no others remain
    // the text is "none".
    if (count <= 0) continue;
    if (!text.empty()) text += ", ";
    text += kind + " " + std::to_string(count);
  }
  return text.empty() ? "none" : text;
}

std::string RunesText(const RunRecord& record) {
  std::string text;
  for (RuneType rune : record.runes) {
    if (!text.empty()) text += ", ";
    text += engine::EnumName(rune);
  }
  return text.empty() ? "none" : text;
}

std::string FloorsText(const RunRecord& record) {
  // Indices start at 0 and the shown floors at 1, so indices 0 and 2 read "FLOOR 1 TO FLOOR 3".
  const std::string deepest = "FLOOR " + std::to_string(record.deepestFloor + 1);
  if (record.firstFloor == record.deepestFloor) return deepest;
  return "FLOOR " + std::to_string(record.firstFloor + 1) + " TO " + deepest;
}

std::string OutcomeText(const RunRecord& record) {
  const std::string floor = "FLOOR " + std::to_string(record.deepestFloor + 1);
  switch (record.outcome) {
    case RunOutcome::Died: return "YOU DIED ON " + floor;
    case RunOutcome::Cleared: return "RUN COMPLETE";
    // Leaves the switch for the return below it, which words a run still going.
    case RunOutcome::InProgress: break;
  }
  return "RUN IN PROGRESS ON " + floor;
}

// Returns four lines in a fixed order. The first names the option that replays the run: the date
// for a daily run, otherwise the seed.
std::vector<std::string> RunSummaryLines(const RunRecord& record) {
  return {
      record.daily.empty() ? OutcomeText(record) + ", seed " + std::to_string(record.seed) + " (--seed " +
                                 std::to_string(record.seed) + " replays it)"
                           : OutcomeText(record) + ", daily run of " + record.daily + ", seed " +
                                 std::to_string(record.seed) + " (--daily " + record.daily + " replays it)",
      "floors reached " + std::to_string(record.floorsReached()) + " (" + FloorsText(record) + "), rooms cleared " +
          std::to_string(record.roomsCleared) + ", time played " + TimePlayedText(record.secondsPlayed),
      "enemies killed " + std::to_string(record.totalKills()) + ": " + KillsByKindText(record),
      "orbs gathered " + std::to_string(record.orbsGathered) + ", runes held: " + RunesText(record),
  };
}

}  // namespace game
