// The advertising modes of the game's command line and environment, on the shipped hub: its
// advert stand pays its orbs for an advert watched to the end, once, and never for one skipped,
// failed or never ready.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class AdvertRunTest : public ::testing::Test {
protected:
  // Each test gets a new directory, which holds its input scripts, data directories and state dump
  // until TearDown removes them.
  void SetUp() override { dir = testing_support::FreshTempDir("uc-adverts-"); }
  void TearDown() override { fs::remove_all(dir); }

  // A hub run whose script presses the stand's watch button on each frame given; adverts are
  // ready 2 s (120 frames) after start and play 3 s.
  ProcessResult Run(const std::vector<std::string>& extra, const std::vector<int>& clicks,
                    const std::vector<std::string>& environment = {}) {
    // The counter gives each run its own script and data directory, so orbs stored by an earlier
    // table row cannot add to the next row's total. The state dump keeps one name, so ReadState
    // has to be called before the next Run replaces it.
    ++runs;
    const fs::path script = dir / ("inputs" + std::to_string(runs) + ".txt");
    {
      // The braces close the stream before the game starts, so the whole script is on disk when it
      // is read.
      std::ofstream out(script);
      for (int frame : clicks) out << frame << " click RewardAdShop/Panel/Watch\n";
    }
    // At 60 frames a second, 700 frames leave room for a press at 500: its advert plays 180 frames
    // and ends near 680. A later press may not get to the end of its advert.
    std::vector<std::string> args = {"--headless", "--frames", "700", "--seed", "3", "--inputs", script.string(),
                                      "--data-dir", (dir / ("data" + std::to_string(runs))).string(),
                                      "--dump-state", (dir / "state.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The blank UNDERCROFT_ADVERTS keeps the shell that runs the tests from choosing the mode; a
    // caller's own setting follows it in the list.
    std::vector<std::string> env = {"DISPLAY=", "WAYLAND_DISPLAY=", "UNDERCROFT_ADVERTS="};
    env.insert(env.end(), environment.begin(), environment.end());
    return RunProcess(kGame, args, env);
  }
  // The game manager's orbs and the stand's notice at the end of the last run.
  void ReadState(int& orbs, std::string& notice) {
    std::ifstream in(dir / "state.json");
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    orbs = -1;
    notice = "<none>";
    Walk(state, orbs, notice, false);
  }

  fs::path dir;
  int runs = 0;

private:
  // Searches the dump depth first, without relying on where the objects sit in it. When several
  // nodes match, the last one visited wins.
  static void Walk(const nlohmann::json& node, int& orbs, std::string& notice, bool inNotice) {
    if (node.is_object()) {
      if (node.contains("totalOrbsGathered")) orbs = node["totalOrbsGathered"].get<int>();
      // Once an object named Notice is entered, the flag holds for everything below it, so a Text
      // nested in it is found while Texts elsewhere are passed over.
      const bool here = inNotice || (node.contains("name") && node["name"] == "Notice");
      if (here && node.contains("type") && node["type"] == "Text") notice = node.value("text", "");
      for (const auto& item : node.items()) Walk(item.value(), orbs, notice, here);
    } else if (node.is_array()) {
      for (const auto& item : node) Walk(item, orbs, notice, inNotice);
    }
  }
};

TEST_F(AdvertRunTest, TheStandPaysForAWatchedAdvertOnceAndNeverOtherwise) {
  struct Row {
    const char* mode;
    int orbs;
    const char* notice;
  };
  const Row table[] = {
      {"finished", 500, "+500 ORBS"},
      {"skipped", 0, "THE AD WAS NOT WATCHED TO THE END: NO ORBS."},
      {"failed", 0, "THE AD WAS NOT WATCHED TO THE END: NO ORBS."},
      {"never", 0, "NO AD TO WATCH RIGHT NOW. TRY AGAIN LATER."},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.mode);
    // The second press falls while the first advert plays: it shows nothing and pays nothing.
    const ProcessResult run = Run({"--adverts", row.mode}, {150, 200});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int orbs = 0;
    std::string notice;
    ReadState(orbs, notice);
    EXPECT_EQ(orbs, row.orbs);
    EXPECT_EQ(notice, row.notice);
  }
}

TEST_F(AdvertRunTest, ASecondAdvertAfterTheFirstHasEndedPaysAgain) {
  // The first advert ends near frame 330, well before the press at 500, so both play in full and
  // pay 2 x 500.
  const ProcessResult run = Run({"--adverts", "finished"}, {150, 500});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int orbs = 0;
  std::string notice;
  ReadState(orbs, notice);
  EXPECT_EQ(orbs, 1000) << "each watched advert pays its own orbs";
}

TEST_F(AdvertRunTest, TheEnvironmentChoosesWhenTheFlagDoesNotAndTheFlagWins) {
  struct Row {
    const char* name;
    std::vector<std::string> flags;
    std::string environment;
    int orbs;
    bool complaint;
  };
  const Row table[] = {
      {"environment alone", {}, "UNDERCROFT_ADVERTS=skipped", 0, false},
      {"the flag wins", {"--adverts", "finished"}, "UNDERCROFT_ADVERTS=never", 500, false},
      {"a bad value is said and the stored keys decide", {}, "UNDERCROFT_ADVERTS=sometimes", 500, true},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    const ProcessResult run = Run(row.flags, {150}, {row.environment});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int orbs = 0;
    std::string notice;
    ReadState(orbs, notice);
    EXPECT_EQ(orbs, row.orbs);
    // Comparing the search result with the flag checks both ways: the complaint must appear for
    // the bad value and must be absent for the good ones.
    EXPECT_EQ(run.err.find("UNDERCROFT_ADVERTS expects finished, skipped, failed, never or mix:SEED, got \"sometimes\"") !=
                  std::string::npos,
              row.complaint)
        << run.err;
  }
}

TEST_F(AdvertRunTest, AMixReplaysWithItsSeed) {
  int first = -1;
  for (int pass = 0; pass < 2; ++pass) {
    // Both passes start from an empty data directory, so only the seed can make them agree. An
    // advert begun at 650 would last until about 830, past the end of the run.
    const ProcessResult run = Run({"--adverts", "mix:12"}, {150, 400, 650});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int orbs = 0;
    std::string notice;
    ReadState(orbs, notice);
    // This also catches an unread dump, since -1 % 500 is -1.
    EXPECT_EQ(orbs % 500, 0);
    if (pass == 0) first = orbs;
    else EXPECT_EQ(orbs, first) << "the same seed, the same adverts";
  }
}

TEST_F(AdvertRunTest, ABadModeIsRefusedWithOneLine) {
  // A bad flag value stops the game, whereas the same word in the environment is only complained
  // about and the run goes on.
  for (const char* bad : {"sometimes", "mix", "mix:", "mix:x", "Finished"}) {
    SCOPED_TRACE(bad);
    const ProcessResult run = RunProcess(kGame, {"--headless", "--adverts", bad}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, std::string("undercroft: --adverts expects finished, skipped, failed, never or mix:SEED, got \"") +
                           bad + "\" (see --help)\n");
  }
}

}  // namespace
