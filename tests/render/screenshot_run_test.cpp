#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/run_process.h"
#include "support/offscreen_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::OffscreenEnvironment;
using testing_support::ProcessResult;
using testing_support::RunProcess;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The picture is a PNG of the asked size with something drawn in it, not one flat colour.
void ExpectDrawnPicture(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << file << " is a PNG";
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  int differing = 0;
  for (int i = 1; i < w * h; ++i) differing += pixels[i * 3] != pixels[0] || pixels[i * 3 + 1] != pixels[1];
  stbi_image_free(pixels);
  EXPECT_GT(differing, w * h / 10) << "a drawn frame, not a cleared one";
}

std::string ReadFileStart(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char first = 0;
  return in.get(first) ? std::string(1, first) : std::string();
}

// Only the asked-for files, the stored settings and the caches: every output went through a rename.
void ExpectNoTemporaryFiles(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "shot.png" || name == "state.json" || name == "demos" || name == "cache" ||
                name.rfind("settings.db", 0) == 0)
        << name;
  }
  if (!fs::is_directory(folder / "cache")) return;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "cache")) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a cache file half written: " << entry.path();
  }
}

std::vector<std::string> OutputArgs(const fs::path& dir) {
  return {"--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--data-dir", dir.string(),
          "--screenshot", (dir / "shot.png").string(), "--dump-state", (dir / "state.json").string()};
}

// However a run ends, its last frame is written, headless runs drawing it offscreen.
TEST(ScreenshotRun, TheLastFrameIsWrittenHoweverTheRunEnds) {
  struct Case {
    const char* how;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"a window run's frames are done", {"--frames", "3"}},
      {"a headless run's frames are done", {"--headless", "--frames", "3"}},
      {"the autopilot ends a window run early", {"--scene", "EndingScene", "--autopilot", "--frames", "100000"}},
      {"the autopilot ends a headless run", {"--headless", "--scene", "EndingScene", "--autopilot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const fs::path dir = FreshTempDir("uc-screenshot-");
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> args = c.args;
    for (const std::string& a : OutputArgs(dir)) args.push_back(a);
    ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft", args, OffscreenEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.out.find("screenshot: " + (dir / "shot.png").string()), std::string::npos) << run.out;
    ExpectDrawnPicture(dir / "shot.png");
    EXPECT_EQ(ReadFileStart(dir / "state.json"), "{");
    ExpectNoTemporaryFiles(dir);
    fs::remove_all(dir);
  }
}

// Where nothing can be drawn, a headless run says so in one line and fails, having written the rest.
TEST(ScreenshotRun, AHeadlessRunThatCannotDrawSaysSoInOneLine) {
  const fs::path dir = FreshTempDir("uc-screenshot-");
  ASSERT_FALSE(dir.empty());
  std::vector<std::string> args = {"--headless", "--frames", "3"};
  for (const std::string& a : OutputArgs(dir)) args.push_back(a);
  std::vector<std::string> environment = OffscreenEnvironment();
  environment.push_back("SDL_VIDEODRIVER=no-such-driver");  // SDL takes it over the program's own choice
  ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft", args, environment);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  const size_t said = run.err.find("undercroft: screenshot: nothing can be drawn without a window here");
  ASSERT_NE(said, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n', said), run.err.size() - 1) << "one line, the last: " << run.err;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  EXPECT_EQ(ReadFileStart(dir / "state.json"), "{") << "the state is written all the same";
  ExpectNoTemporaryFiles(dir);
  fs::remove_all(dir);
}

// SIGINT and SIGTERM end the run as its last frame would: the store committed, the state and the
// picture written, and the exit status tells which signal it was.
TEST(ScreenshotRun, ASignalEndsTheRunWithItsOutputsWritten) {
  struct Case {
    const char* signal;
    int status;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"INT", 130, {"--headless", "--frames", "2000000000"}},
      {"TERM", 143, {"--frames", "2000000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    const fs::path dir = FreshTempDir("uc-screenshot-");
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> args = {"--preserve-status", "-s", c.signal, "4", UC_BINARY_DIR "/app/undercroft"};
    for (const std::string& a : c.args) args.push_back(a);
    for (const std::string& a : OutputArgs(dir)) args.push_back(a);
    ProcessResult run = RunProcess("/usr/bin/timeout", args, OffscreenEnvironment());
    EXPECT_EQ(run.exitCode, c.status) << run.output;
    EXPECT_NE(run.err.find(std::string("stopped by signal SIG") + c.signal), std::string::npos) << run.err;
    ExpectDrawnPicture(dir / "shot.png");
    EXPECT_EQ(ReadFileStart(dir / "state.json"), "{");
    ExpectNoTemporaryFiles(dir);
    fs::remove_all(dir);
  }
}

}  // namespace
