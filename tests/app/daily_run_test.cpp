/*
 * Plays the daily run through the real game and checks two promises: the date alone decides the
 * seed, and the player's own progress is not touched. The fixture keeps one data folder per test,
 * so the runs of a test share settings and demos. Results are read from stdout, from the settings
 * store and from the names of the demo files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class DailyRunTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-daily-"); }
  void TearDown() override { fs::remove_all(dir); }
  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  // Takes the digits of the first "seed N" on stdout, or an empty string when there is none.
  static std::string Seed(const ProcessResult& run) {
    std::smatch m;
    return std::regex_search(run.out, m, std::regex("seed ([0-9]+)")) ? m[1].str() : "";
  }
  // Reads the store after the game process has ended and returns the entries by value, so two
  // snapshots can be compared later.
  std::map<std::string, engine::SettingsStore::Value, std::less<>> PlayersSettings() {
    auto store = engine::SettingsStore::Open(dir / "data" / "settings.db");
    return store->entries();
  }
  fs::path dir;
};

TEST_F(DailyRunTest, TheSeedOfTheDayIsTheSameForTheSameDateAndOtherForAnother) {
  const ProcessResult a = Run({"--daily=2027-01-03", "--frames", "2"});
  const ProcessResult b = Run({"--daily", "2027-01-03", "--frames", "2"});
  const ProcessResult c = Run({"--daily=2027-01-04", "--frames", "2"});
  ASSERT_EQ(a.exitCode, 0) << a.output;
  EXPECT_NE(a.out.find("the daily run of 2027-01-03"), std::string::npos) << a.out;
  // Comes before the comparison, since two runs that print no seed would otherwise count as equal.
  EXPECT_FALSE(Seed(a).empty());
  EXPECT_EQ(Seed(a), Seed(b));
  EXPECT_NE(Seed(a), Seed(c));
  // Here the date is left out and another flag follows, which must not be taken for the date. Only
  // the century is matched, as the day depends on the clock.
  const ProcessResult today = Run({"--daily", "--frames", "2"});
  EXPECT_EQ(today.exitCode, 0) << today.output;
  EXPECT_NE(today.out.find("the daily run of 20"), std::string::npos) << "without a date, today's" << today.out;

  // The first has the right shape but names a day February does not have; the last has a year of
  // two digits.
  for (const char* bad : {"--daily=2027-02-30", "--daily=tomorrow", "--daily=27-01-03"}) {
    const ProcessResult run = Run({bad});
    EXPECT_EQ(run.exitCode, 64) << bad;
    EXPECT_NE(run.err.find("--daily expects a date as YYYY-MM-DD"), std::string::npos) << run.err;
  }
  const ProcessResult seeded = Run({"--daily", "--seed", "3"});
  EXPECT_EQ(seeded.exitCode, 64);
  EXPECT_NE(seeded.err.find("--seed cannot be given with it"), std::string::npos) << seeded.err;
}

// The daily run plays from a new game in a store of its own, with the player's options, and its
// summary and demo name the day; the player's progress stays exactly as it was.
TEST_F(DailyRunTest, ADailyRunNamesItsDayAndLeavesThePlayersProgressAlone) {
  // The normal run has to come first: it stores the consent that the daily run should inherit and
  // the progress that should stay unchanged.
  const ProcessResult normal = Run({"--autopilot", "2", "--seed", "6"});
  ASSERT_EQ(normal.exitCode, 0) << normal.output;
  ASSERT_NE(normal.out.find("accepts the privacy policy"), std::string::npos) << normal.out;
  const auto before = PlayersSettings();
  ASSERT_TRUE(before.count("PolicyAccepted")) << "the normal run stored its progress";

  const ProcessResult daily = Run({"--autopilot", "2", "--daily=2027-01-03"});
  ASSERT_EQ(daily.exitCode, 0) << daily.output;
  EXPECT_NE(daily.out.find("daily run of 2027-01-03, seed " + Seed(daily) + " (--daily 2027-01-03 replays it)"),
            std::string::npos)
      << daily.out;
  EXPECT_NE(daily.out.find("clicks NEW GAME"), std::string::npos) << "a daily run starts a new game\n" << daily.out;
  EXPECT_EQ(daily.out.find("accepts the privacy policy"), std::string::npos) << "the player's consent carries over\n" << daily.out;
  EXPECT_EQ(PlayersSettings(), before) << "the player's store is untouched";

  bool named = false;
  for (const auto& entry : fs::directory_iterator(dir / "data" / "demos")) {
    // One match is enough, as other runs in this data folder may leave demos too.
    named = named || entry.path().filename().string().find("-daily-2027-01-03-seed" + Seed(daily)) != std::string::npos;
  }
  EXPECT_TRUE(named) << "the demo is named after the day";
}

}  // namespace
