/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its printed
 * output and the files it leaves behind. Window runs are started with the offscreen environment,
 * while simulation-only runs pass --headless instead. Tests that keep files work in a fresh
 * temporary folder, hand the game a data folder through --data-dir and delete the lot at the end.
 * Where two runs are compared, the link between them is the state hash cut out of their output, so
 * the wording of those printed lines is part of what is tested.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/run_process.h"
#include "support/offscreen_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OffscreenEnvironment;
using testing_support::RunProcess;

// The test hall "LookTest" (a torch-lit hall with a sample HUD and menu) is no scene of the game:
// it lives with the tests and comes in as a mod. A mod's project.json stands for the whole of the
// content's, so the mod holds the content's own with the hall added to its scenes.
fs::path LookTestMod(const fs::path& folder) {
  // UC_CONTENT_DIR has to be a string literal macro, since it is joined to the file name at
  // compile time.
  std::ifstream in(UC_CONTENT_DIR "/project.json");
  // With exceptions off, a missing or malformed file gives a discarded value instead of a throw,
  // and the is_object check below reports it.
  nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
  EXPECT_TRUE(project.is_object()) << "the content's project.json parses";
  project["scenes"]["LookTest"] = "scenes/look_test.json";
  // Creates the mod folder itself along with its scenes folder, so it has to come before both
  // writes.
  fs::create_directories(folder / "scenes");
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // game is started.
  std::ofstream(folder / "project.json") << project.dump(2);
  fs::copy_file(fs::path(UC_SOURCE_DIR) / "tests/render/data/look_test/scenes/look_test.json",
                folder / "scenes" / "look_test.json");
  return folder;
}

TEST(WindowRun, WithoutADisplayAScreenshotIsDrawnOffscreenAndTheFrameTimesReported) {
  const fs::path dir = testing_support::FreshTempDir("uc_window_run_");
  const fs::path picture = dir / "hall.png";
  const fs::path mod = LookTestMod(dir / "look_test");
  auto run = RunProcess(UC_BINARY_DIR "/app/undercroft",
                        {"--mod", mod.string(), "--scene", "LookTest", "--frames", "30", "--width", "640", "--height",
                         "360", "--screenshot", picture.string(), "--frame-stats", "--data-dir",
                         (dir / "data").string()},
                        OffscreenEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("screenshot: " + picture.string() + " (640x360)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("first frame drawn"), std::string::npos) << run.out;
  // These are labels of the frame statistics. The timings beside them differ from run to run and
  // are not checked.
  for (const char* split : {"simulation", "drawing", "P50", "P90", "P99", "graphics device time (ms) over ",
                            "  scene ", "  ui "}) {
    EXPECT_NE(run.out.find(split), std::string::npos) << split << " missing from\n" << run.out;
  }

  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels gives three bytes a pixel whatever the file holds, which the indexing
  // below relies on; channels receives the file's own count.
  unsigned char* pixels = stbi_load(picture.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the screenshot is a PNG";
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // The torch-lit hall and its HUD: far from one flat colour.
  int bright = 0, dark = 0;
  for (int i = 0; i < w * h; ++i) {
    // The sum runs from 0 to 765. A pixel of (200, 160, 100) gives 460 and counts as bright, one
    // of (20, 15, 10) gives 45 and counts as dark, and those in between count as neither.
    const int sum = pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2];
    bright += sum > 450;
    dark += sum < 60;
  }
  // The buffer belongs to the caller. Both counts are done, so it can go before the checks.
  stbi_image_free(pixels);
  // Out of 230400 pixels these floors are low, under 0.1% bright and under 1% dark, which leaves
  // room for flames and lighting to vary.
  EXPECT_GT(bright, 200) << "lit text and flames";
  EXPECT_GT(dark, 2000) << "the dim hall";
  fs::remove_all(dir);
}

// No --mod is passed here, so the scene name has to be looked up in the game's own content and
// fail there.
TEST(WindowRun, TheShippedGameHasNoTestHall) {
  const fs::path dir = testing_support::FreshTempDir("uc_window_no_hall_");
  auto run = RunProcess(UC_BINARY_DIR "/app/undercroft",
                        {"--scene", "LookTest", "--frames", "5", "--headless", "--data-dir", dir.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.err.find("no scene named \"LookTest\""), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(fs::path(UC_CONTENT_DIR) / "scenes" / "look_test.json")) << "nor its file";
  fs::remove_all(dir);
}

// Takes the 16 characters after the last "state hash: " label, which is itself 12 characters long.
// Output without the label gives an empty string, so a caller comparing two hashes has to rule
// that out first.
std::string StateHashOf(const std::string& out) {
  const size_t at = out.rfind("state hash: ");
  return at == std::string::npos ? "" : out.substr(at + 12, 16);
}

// The simulation steps at its own fixed rate whatever the drawing rate: a window drawing 20
// pictures a second plays a seeded run exactly as a headless run does.
TEST(WindowRun, ASeededRunInTheWindowPlaysAsTheSameRunHeadless) {
  const fs::path dir = testing_support::FreshTempDir("uc_window_same_run");
  // Both runs start from this one list, so seed and frame count cannot drift apart; what is
  // appended below concerns drawing, output and folders.
  const std::vector<std::string> run = {"--autopilot", "--seed", "5", "--frames", "240"};
  auto windowArgs = run;
  windowArgs.insert(windowArgs.end(), {"--fps-cap", "20", "--screenshot", (dir / "last.png").string(), "--data-dir",
                                       (dir / "window").string()});
  auto headlessArgs = run;
  headlessArgs.insert(headlessArgs.end(), {"--headless", "--data-dir", (dir / "headless").string()});
  auto window = RunProcess(UC_BINARY_DIR "/app/undercroft", windowArgs, OffscreenEnvironment());
  auto headless = RunProcess(UC_BINARY_DIR "/app/undercroft", headlessArgs);
  ASSERT_EQ(window.exitCode, 0) << window.output;
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  // Without this check a run that fell back to headless would match the other one trivially.
  ASSERT_NE(window.out.find("in a window"), std::string::npos) << window.out;
  EXPECT_NE(window.out.find("enters StartingRoom"), std::string::npos) << "the run reached a floor\n" << window.out;
  // Two outputs without a hash would compare equal as empty strings, so this guards the comparison
  // below.
  EXPECT_FALSE(StateHashOf(window.out).empty()) << window.out;
  EXPECT_EQ(StateHashOf(window.out), StateHashOf(headless.out)) << "window:\n" << window.out << "headless:\n" << headless.out;
  fs::remove_all(dir);
}

// Returns the single entry of the demos folder, or an empty path when the folder is absent, empty
// or holds several. The directory check comes first because iterating a missing folder throws.
fs::path OnlyDemoIn(const fs::path& data) {
  std::vector<fs::path> demos;
  if (fs::is_directory(data / "demos")) {
    for (const auto& entry : fs::directory_iterator(data / "demos")) demos.push_back(entry.path());
  }
  return demos.size() == 1 ? demos.front() : fs::path();
}

// A demo recorded in the window replays headless to its hash, and one recorded headless replays
// in the window (as a playback, deaf to the devices) to its hash.
TEST(WindowRun, ADemoRecordedInTheWindowReplaysHeadlessAndTheReverse) {
  const fs::path dir = testing_support::FreshTempDir("uc_window_demo");
  const std::string game = UC_BINARY_DIR "/app/undercroft";
  const std::vector<std::string> run = {"--autopilot", "--seed", "8", "--frames", "200"};
  auto windowArgs = run;
  windowArgs.insert(windowArgs.end(), {"--width", "844", "--height", "390", "--screenshot", (dir / "w.png").string(),
                                       "--data-dir", (dir / "window").string()});
  auto headlessArgs = run;
  headlessArgs.insert(headlessArgs.end(), {"--headless", "--data-dir", (dir / "headless").string()});
  auto inWindow = RunProcess(game, windowArgs, OffscreenEnvironment());
  auto headless = RunProcess(game, headlessArgs);
  ASSERT_EQ(inWindow.exitCode, 0) << inWindow.output;
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  const fs::path windowDemo = OnlyDemoIn(dir / "window");
  const fs::path headlessDemo = OnlyDemoIn(dir / "headless");
  ASSERT_FALSE(windowDemo.empty());
  ASSERT_FALSE(headlessDemo.empty());

  // The expected hash comes from what the recording run printed, so the replay is checked against
  // the original play and not just against the demo file.
  auto replayHeadless = RunProcess(game, {"--play-demo", windowDemo.string(), "--headless", "--data-dir",
                                          (dir / "replay").string()});
  EXPECT_EQ(replayHeadless.exitCode, 0) << replayHeadless.output;
  EXPECT_NE(replayHeadless.out.find("to the recorded state hash " + StateHashOf(inWindow.out)), std::string::npos)
      << replayHeadless.out;
  auto replayWindow = RunProcess(game, {"--play-demo", headlessDemo.string(), "--screenshot",
                                        (dir / "p.png").string(), "--data-dir", (dir / "replay").string()},
                                 OffscreenEnvironment());
  EXPECT_EQ(replayWindow.exitCode, 0) << replayWindow.output;
  EXPECT_NE(replayWindow.out.find("in a window"), std::string::npos) << replayWindow.out;
  EXPECT_NE(replayWindow.out.find("to the recorded state hash " + StateHashOf(headless.out)), std::string::npos)
      << replayWindow.out;
  // Both replays were given this same folder, so its absence after the second one covers them
  // both.
  EXPECT_FALSE(fs::exists(dir / "replay")) << "replays record nothing and leave the player's settings alone";
  fs::remove_all(dir);
}

// A cap that is not a number ends the run with its own exit code, distinct from the 2 of an
// unknown scene, and the error names the option.
TEST(WindowRun, ABadFpsCapIsABadCommandLine) {
  auto run = RunProcess(UC_BINARY_DIR "/app/undercroft", {"--fps-cap", "fast"}, OffscreenEnvironment());
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.err.find("--fps-cap"), std::string::npos) << run.err;
}

}  // namespace
