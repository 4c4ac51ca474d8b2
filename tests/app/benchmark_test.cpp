/*
 * Runs the built game as a separate process with --benchmark and checks its exit status, its
 * printed figures and its JSON file. Most runs are headless; one plays in an offscreen window and
 * one asks for a window that cannot open. State hashes tie the runs together: the same recording
 * must end on the same hash whether it is played alone, several times in one process, or in the
 * window. The rest covers refused options, changed or absent content, and a run stopped by a
 * signal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_process.h"
#include "support/offscreen_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class BenchmarkTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-bench-"); }
  void TearDown() override { fs::remove_all(dir); }
  // HOME points into the scratch directory and XDG_DATA_HOME is blank, so a settings store opened
  // at the default place would appear under dir/.local. Tests look for that directory to prove
  // that the benchmark left the player's settings alone.
  ProcessResult Run(std::vector<std::string> args) {
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + dir.string(), "XDG_DATA_HOME="});
  }
  fs::path dir;
};

TEST_F(BenchmarkTest, TheTimedemoPrintsPercentilesTheSplitAllocationsTheMachineAndJson) {
  const fs::path json = dir / "bench.json";
  const ProcessResult run = Run({"--benchmark", "--frames", "300", "--benchmark-json", json.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* line : {"frame time: P50 ", "P90 ", "P99 ", "worst ", "over 300 frames", "thread CPU time: P50 ",
                           "share of frame time: behaviours ", "physics ", "navigation ", "animation ", "audio ",
                           "heap allocations a frame: mean ", "machine: ", " cores", "GL renderer: none (headless)",
                           "after a warm-up of 30 frames", "state hash: "}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " missing from\n" << run.out;
  }
  // The seed the timedemo was recorded with, as its header says.
  std::ifstream demo(fs::path(UC_CONTENT_DIR) / "demos" / "timedemo.demo");
  std::string seedLine;
  // The empty body is intended: the loop stops on the first line starting with "# seed ", or at
  // the end of the file. The assertion after it tells the two apart.
  while (std::getline(demo, seedLine) && seedLine.rfind("# seed ", 0) != 0) {
  }
  ASSERT_EQ(seedLine.rfind("# seed ", 0), 0u) << "the timedemo names its seed";
  // The prefix is 7 characters long, so the rest of the line is the seed. The commas on both sides
  // keep a seed of 3 from matching 31.
  EXPECT_NE(run.out.find(", seed " + seedLine.substr(7) + ", "), std::string::npos) << "the timedemo's own seed\n" << run.out;
  EXPECT_EQ(run.out.find("autopilot:"), std::string::npos) << "the recording plays, not the bot";

  std::ifstream in(json);
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "the JSON file parses";
  EXPECT_EQ(report["frames"], 300);
  for (const char* key : {"mean", "p50", "p90", "p99", "worst"}) {
    EXPECT_TRUE(report["frameMs"][key].is_number()) << key;
    EXPECT_TRUE(report["threadCpuMs"][key].is_number()) << key;
    EXPECT_TRUE(report["allocationsPerFrame"][key].is_number()) << key;
  }
  EXPECT_LE(report["frameMs"]["p50"].get<double>(), report["frameMs"]["p99"].get<double>());
  double shares = 0;
  for (const auto& [part, share] : report["split"].items()) shares += share.get<double>();
  // The split holds fractions of the frame, not milliseconds or percent, so the parts add up to 1
  // apart from rounding.
  EXPECT_NEAR(shares, 1.0, 1e-6) << "the parts cover the frame";
  EXPECT_GT(report["split"]["behaviours"].get<double>(), 0);
  EXPECT_GT(report["split"]["physics"].get<double>(), 0);
  EXPECT_GT(report["threadCpuMs"]["p50"].get<double>(), 0) << "the game thread works every frame";
  // The label is 12 characters long and the hash after it 16, so this compares the JSON's hash
  // with the printed one.
  EXPECT_EQ(report["stateHash"], run.out.substr(run.out.find("state hash: ") + 12, 16));
  EXPECT_TRUE(report["drawingSplit"].is_null()) << "nothing is drawn headless";
  EXPECT_TRUE(report["cv"].is_null()) << "one run has no spread";
  EXPECT_FALSE(fs::exists(dir / ".local")) << "the benchmark never opens the player's settings";
}

// Takes the 16 characters after the last "state hash: " in the output, or an empty string when
// there is none.
std::string HashIn(const std::string& out) {
  const size_t at = out.rfind("state hash: ");
  return at == std::string::npos ? "" : out.substr(at + 12, 16);
}

// Each run plays the timedemo from its start in a world of its own, so every run ends where a run
// in a process of its own ends, and the spread printed is that of the runs' own P50s.
TEST_F(BenchmarkTest, SeveralRunsInOneProcessEndAlikeAndTheirSpreadIsTheirP50s) {
  const fs::path json = dir / "runs.json";
  const ProcessResult runs = Run({"--benchmark", "--frames", "240", "--benchmark-runs", "3", "--benchmark-json", json.string()});
  ASSERT_EQ(runs.exitCode, 0) << runs.output;
  // The same 240 frames in a process of their own give the hash that each of the three runs is
  // held to.
  const ProcessResult single = Run({"--benchmark", "--frames", "240"});
  ASSERT_EQ(single.exitCode, 0) << single.output;
  for (const char* line : {"over 240 frames in each of 3 runs", "runs: 3 in this process", "P50 thread CPU time CV ",
                           "P50 wall time CV "}) {
    EXPECT_NE(runs.out.find(line), std::string::npos) << line << " missing from\n" << runs.out;
  }
  EXPECT_EQ(runs.out.find("ended on different state hashes"), std::string::npos) << runs.out;

  std::ifstream in(json);
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "the JSON file parses";
  EXPECT_EQ(report["frames"], 240);
  // The count must be certain before going on, because the sums below divide by a fixed 3.
  ASSERT_EQ(report["runs"].size(), 3u);
  std::vector<double> cpuP50;
  for (const nlohmann::json& run : report["runs"]) {
    EXPECT_EQ(run["stateHash"], HashIn(single.out)) << "a run in a shared process plays as one alone";
    cpuP50.push_back(run["threadCpuMs"]["p50"].get<double>());
  }
  double mean = 0, squares = 0;
  for (double p50 : cpuP50) mean += p50 / 3;
  // Dividing by 3 and not by 2 makes this the population variance. P50s of 2, 3 and 4 ms would
  // give a mean of 3, a variance of 2/3 and a CV of about 27.2 %.
  for (double p50 : cpuP50) squares += (p50 - mean) * (p50 - mean) / 3;
  EXPECT_NEAR(report["cv"]["p50ThreadCpuMs"].get<double>(), 100 * std::sqrt(squares) / mean, 1e-9)
      << "the spread is the population CV of the runs' P50s, in percent";
  EXPECT_TRUE(report["cv"]["p50FrameMs"].is_number());
  // Each frame's best run is no slower than that frame in any run, so neither are its percentiles.
  const nlohmann::json& best = report["bestRunOfEachFrameCpuMs"];
  for (const nlohmann::json& run : report["runs"]) {
    EXPECT_LE(best["p50"].get<double>(), run["threadCpuMs"]["p50"].get<double>());
    EXPECT_LE(best["worst"].get<double>(), run["threadCpuMs"]["worst"].get<double>());
  }
  EXPECT_NE(runs.out.find("best run of each frame (thread CPU time): P50 "), std::string::npos) << runs.out;
}

// The benchmark's JSON is an output like any other: it never replaces the player's progress.
TEST_F(BenchmarkTest, TheJsonFileIsCheckedBeforeTheRunLikeEveryOutput) {
  const fs::path data = dir / "data";
  // A short ordinary run comes first so that a real settings store exists for the benchmark to be
  // pointed at.
  ASSERT_EQ(Run({"--headless", "--frames", "2", "--data-dir", data.string()}).exitCode, 0);
  const fs::path store = data / "settings.db";
  const uintmax_t size = fs::file_size(store);
  const ProcessResult run = Run({"--benchmark", "--data-dir", data.string(), "--benchmark-json", store.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.err.find("--benchmark-json " + store.string() + ": is the game's settings store"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("frame time"), std::string::npos) << "refused before the run: " << run.out;
  // The message alone would not prove that the store was left alone; an output file opened for
  // writing would have cut it short.
  EXPECT_EQ(fs::file_size(store), size);
}

// The timedemo in the window: a short recording made here is laid in a copy of the content as its
// timedemo, so the window plays all of it and must end on the hash it recorded.
TEST_F(BenchmarkTest, InTheWindowTheSplitNamesTheDrawingAndTheRecordingEndsOnItsHash) {
  // The recording is swapped into a copy, so the shipped content stays as it is for the other
  // tests.
  const fs::path content = dir / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path data = dir / "data";
  // The bot's run leaves its recording in the demos directory of its data directory. That
  // directory is new, so the entry picked up below comes from this run.
  const ProcessResult recorded = Run({"--headless", "--autopilot", "--seed", "3", "--frames", "240", "--content",
                                      content.string(), "--data-dir", data.string()});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  ASSERT_TRUE(fs::is_directory(data / "demos"));
  const fs::directory_entry demo = *fs::directory_iterator(data / "demos");
  // The copied content already has a timedemo, and without overwrite_existing copy_file would fail
  // on it.
  fs::copy_file(demo.path(), content / "demos" / "timedemo.demo", fs::copy_options::overwrite_existing);

  const fs::path json = dir / "window.json";
  // The other tests blank the display variables to stay headless; this one needs an environment in
  // which a window can open without a screen.
  std::vector<std::string> offscreen = testing_support::OffscreenEnvironment();
  offscreen.push_back("HOME=" + dir.string());
  // No --frames is given: the recording has to play to its end, since its hash belongs to the
  // state after all 240 frames.
  const ProcessResult window = RunProcess(
      kGame, {"--benchmark", "--windowed", "--content", content.string(), "--benchmark-json", json.string()}, offscreen);
  ASSERT_EQ(window.exitCode, 0) << window.output;
  // The recording was made from this same copy, so no warning about different content may appear,
  // even though the timedemo in it has been replaced since.
  EXPECT_EQ(window.err.find("warning"), std::string::npos) << "the copy is the same content\n" << window.err;
  for (const char* line : {"over 240 frames", ", drawing ", "(scene ", ", UI ", "showing the picture ",
                           "GL renderer: ", "the state hash is the recording's"}) {
    EXPECT_NE(window.out.find(line), std::string::npos) << line << " missing from\n" << window.out;
  }
  EXPECT_EQ(window.out.find("GL renderer: none"), std::string::npos) << window.out;
  EXPECT_EQ(HashIn(window.out), HashIn(recorded.out));

  std::ifstream in(json);
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "the JSON file parses";
  EXPECT_TRUE(report["matchesRecording"].get<bool>());
  EXPECT_NE(report["glRenderer"], "none (headless)");
  const double drawing = report["split"]["drawing"].get<double>();
  // The window must report real shares here, where a headless run gives null for the whole drawing
  // split.
  EXPECT_GT(report["drawingSplit"]["scene"].get<double>(), 0);
  EXPECT_GT(report["drawingSplit"]["ui"].get<double>(), 0);
  // The three parts may add up to less than the drawing share but not to more; 1e-9 allows for
  // rounding in the sum.
  EXPECT_LE(report["drawingSplit"]["scene"].get<double>() + report["drawingSplit"]["ui"].get<double>() +
                report["drawingSplit"]["present"].get<double>(),
            drawing + 1e-9)
      << "the scene, the UI and showing the picture are parts of the drawing";
  EXPECT_FALSE(fs::exists(dir / ".local")) << "the benchmark never opens the player's settings";
}

// Asked for in the window, the benchmark never passes headless figures off as the window's.
TEST_F(BenchmarkTest, InTheWindowWithNoWindowToOpenItFailsRatherThanRunHeadless) {
  // SDL is told to use a video driver that does not exist, so opening the window fails on any
  // machine, with or without a display.
  const ProcessResult run = RunProcess(kGame, {"--benchmark", "--windowed", "--frames", "60"},
                                       {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=nosuchdriver", "HOME=" + dir.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.err.find("the benchmark in the window needs a window, and none could be opened"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("frame time"), std::string::npos) << run.out;
}

// A signal ends the benchmark as a run's last frame would: the figures of the frames played are
// printed and written, and the exit status tells which signal it was.
// The signal comes late enough that a start slowed by a busy machine or the sanitizers is over.
TEST_F(BenchmarkTest, ASignalEndsItWithTheFiguresOfTheFramesPlayed) {
  const fs::path json = dir / "stopped.json";
  // timeout sends SIGINT after 6 seconds, and --preserve-status makes it pass on the game's own
  // exit status in place of its usual 124. The 100 runs are there to keep the game busy when the
  // signal comes.
  const ProcessResult run = RunProcess(
      "/usr/bin/timeout", {"--preserve-status", "-s", "INT", "6", kGame, "--benchmark", "--benchmark-runs", "100",
                           "--benchmark-json", json.string()},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + dir.string()});
  // By the shell's convention a process ended by a signal reports 128 plus its number; SIGINT is
  // 2, hence 130.
  EXPECT_EQ(run.exitCode, 130) << run.output;
  EXPECT_NE(run.err.find("stopped by signal SIGINT"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("frame time: P50 "), std::string::npos) << run.out;
  std::ifstream in(json);
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "the JSON file parses";
  // The report must still be complete JSON, only with fewer runs in it.
  EXPECT_LT(report["runs"].size(), 100u) << "the runs after the signal were not played";
  EXPECT_FALSE(report["matchesRecording"].get<bool>()) << "a run cut short has nothing to compare";
}

TEST_F(BenchmarkTest, OtherContentStillPlaysTheTimedemoWithAWarningAndNoTimedemoIsAnError) {
  const fs::path content = dir / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  // A trailing newline changes the file's bytes but not what its JSON means, so the content counts
  // as different while the game plays just as before.
  std::ofstream(content / "project.json", std::ios::app) << "\n";
  const ProcessResult changed = Run({"--benchmark", "--frames", "60", "--content", content.string()});
  EXPECT_EQ(changed.exitCode, 0) << changed.output;
  EXPECT_NE(changed.err.find("warning: the timedemo was recorded by version"), std::string::npos) << changed.err;

  // The changed copy is used again, now without its timedemo, so the benchmark has nothing to
  // replay.
  fs::remove(content / "demos" / "timedemo.demo");
  const ProcessResult missing = Run({"--benchmark", "--content", content.string()});
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.err.find("the benchmark replays"), std::string::npos) << missing.err;

  // The recording brings its own seed, so another one is refused as a command-line error with
  // status 64, unlike the absent timedemo, which gives 2.
  const ProcessResult seeded = Run({"--benchmark", "--seed", "4"});
  EXPECT_EQ(seeded.exitCode, 64);
  EXPECT_NE(seeded.err.find("--benchmark replays the recorded timedemo: --seed cannot be given"), std::string::npos)
      << seeded.err;
  // Without --benchmark there are no figures to write, so the option on its own is refused as
  // well.
  const ProcessResult json = Run({"--benchmark-json", "x.json"});
  EXPECT_EQ(json.exitCode, 64);
}

}  // namespace
