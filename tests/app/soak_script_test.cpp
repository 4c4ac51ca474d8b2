/*
 * Runs the soak shell script under bash against a fake game and checks its totals, the seeds it
 * reports and its exit status. The fake is a small shell script that looks only at its --seed
 * argument and ends at once in a fixed way, so the expected counts can be worked out by hand. A
 * second soak over good seeds and a call with a bad argument cover the other exit statuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kSoak = UC_SOURCE_DIR "/scripts/soak.sh";

// A stand-in for the game that ends each seed's run as the soak must tell apart: seed 7 gets
// stuck, seed 8 dies on its second floor, seed 9 reaches the ending, seed 10 crashes.
const char* kFakeGame = R"sh(#!/bin/sh
seed=""
while [ $# -gt 0 ]; do [ "$1" = "--seed" ] && seed="$2"; shift; done
echo "autopilot: frame 80: FLOOR 1 begins in \"Floor\""
echo "autopilot: frame 900: FLOOR 2 begins in \"Floor\""
case "$seed" in
  7) echo "autopilot: frame 4321: the run is stuck: no headway for 60 s of play"; exit 3 ;;
  8) echo "run summary: YOU DIED ON FLOOR 2, seed 8 (--seed 8 replays it)"; exit 0 ;;
  9) echo "run summary: RUN COMPLETE, seed 9 (--seed 9 replays it)"; exit 0 ;;
  *) echo "Segmentation fault"; exit 139 ;;
esac
)sh";

TEST(SoakScript, CountsRunsByHowTheyEndedAndNamesTheSeedsToReplay) {
  const fs::path dir = testing_support::FreshTempDir("uc-soak-");
  const fs::path game = dir / "game";
  // The temporary stream closes here, which matters because Linux refuses to execute a file that
  // is still open for writing.
  std::ofstream(game) << kFakeGame;
  // A newly written file has no execute permission, and the soak has to start this one as a
  // program.
  fs::permissions(game, fs::perms::owner_all);
  // Four runs from seed 7 use seeds 7, 8, 9 and 10, one for each ending. The fake prints two FLOOR
  // lines whatever the seed, hence 4 x 2 = 8 floors.
  const ProcessResult run = RunProcess("/bin/bash", {kSoak, "--minutes", "1", "--runs", "4", "--first-seed", "7",
                                                     "--game", game.string()});
  EXPECT_EQ(run.exitCode, 1) << "a stuck or failed run fails the soak\n" << run.output;
  EXPECT_NE(run.out.find("soak: 4 run(s) in 1 minute(s), 8 floor(s) played"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("by death 1, by the ending 1, stuck 1, failed 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("stuck: seed 7: autopilot: frame 4321: the run is stuck"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("failed (exit status 139): seed 10"), std::string::npos) << run.out;

  // Seeds 8 and 9 end by death and by the ending. Both count as normal results, so the soak exits
  // with 0.
  const ProcessResult clean = RunProcess("/bin/bash", {kSoak, "--minutes", "1", "--runs", "2", "--first-seed", "8",
                                                       "--game", game.string()});
  EXPECT_EQ(clean.exitCode, 0) << clean.output;

  const ProcessResult bad = RunProcess("/bin/bash", {kSoak, "--minutes", "soon"});
  EXPECT_EQ(bad.exitCode, 64);
  EXPECT_NE(bad.err.find("--minutes expects a whole number"), std::string::npos) << bad.err;
  fs::remove_all(dir);
}

}  // namespace
