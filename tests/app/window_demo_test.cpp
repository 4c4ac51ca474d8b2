#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// Starts a virtual X server of its own (it picks a free display and says which on descriptor 3),
// runs the command given after the script on it, and stops the server: a real window on a real X
// display, as on a desktop, whatever else runs on the machine.
constexpr const char* kUnderXvfb = R"sh(
display_file="$1"; shift
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
tries=0
while [ ! -s "$display_file" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
if [ ! -s "$display_file" ]; then echo "Xvfb did not start" >&2; kill $server 2>/dev/null; exit 97; fi
DISPLAY=":$(cat "$display_file")" LD_PRELOAD="$GAME_PRELOAD" "$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $status
)sh";

class WindowDemoTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-window-demo-"); }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.string()};
#ifdef UC_MESA_DRIVER
    // As in support/offscreen_environment.h, for the game alone: Mesa's driver stays loaded to the end.
    env.push_back(std::string("GAME_PRELOAD=") + UC_MESA_DRIVER);
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
#endif
    return env;
  }
  ProcessResult InWindow(std::vector<std::string> args) {
    args.insert(args.begin(), {"-c", kUnderXvfb, "sh", (dir / ("display" + std::to_string(++servers))).string(), kGame});
    return RunProcess("/bin/sh", args, Environment());
  }
  ProcessResult Headless(std::vector<std::string> args) {
    args.push_back("--headless");
    return RunProcess(kGame, args, Environment());
  }
  fs::path OnlyDemoIn(const std::string& data) const {
    std::vector<fs::path> demos;
    if (fs::is_directory(dir / data / "demos")) {
      for (const auto& entry : fs::directory_iterator(dir / data / "demos")) demos.push_back(entry.path());
    }
    return demos.size() == 1 ? demos.front() : fs::path();
  }
  static std::string Hash(const ProcessResult& run) {
    const size_t at = run.out.rfind("state hash: ");
    return at == std::string::npos ? "" : run.out.substr(at + 12, 16);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  int servers = 0;
};

// The game steps at its fixed rate whatever the window draws, so a run recorded in a window on an
// X display (the hub's menus, a shop visit and the first room of a floor) replays headless to its
// hash, and a run recorded headless replays as a playback in that window to its own.
TEST_F(WindowDemoTest, UnderAnXServerAWindowsDemoReplaysHeadlessAndAHeadlessDemoInTheWindow) {
  const ProcessResult window = InWindow({"--autopilot", "--seed", "5", "--frames", "300", "--width", "844", "--height",
                                         "390", "--frame-stats", "--data-dir", (dir / "window").string()});
  ASSERT_EQ(window.exitCode, 0) << window.output;
  ASSERT_NE(window.out.find("window: x11, "), std::string::npos) << "a window opened on the X display\n" << window.out;
  ASSERT_NE(window.out.find("enters StartingRoom"), std::string::npos) << "the run reached a floor\n" << window.out;
  const ProcessResult headless = Headless({"--autopilot", "--seed", "7", "--frames", "300", "--data-dir",
                                           (dir / "headless").string()});
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  const fs::path windowDemo = OnlyDemoIn("window");
  const fs::path headlessDemo = OnlyDemoIn("headless");
  ASSERT_FALSE(windowDemo.empty()) << window.output;
  ASSERT_FALSE(headlessDemo.empty()) << headless.output;
  for (const fs::path& demo : {windowDemo, headlessDemo}) {
    const std::string text = Read(demo);
    for (const char* event : {" click ", " axis Vertical ", " motion Mouse X "}) {
      EXPECT_NE(text.find(event), std::string::npos) << demo << " records menus, walking and looking: " << event;
    }
  }
  EXPECT_NE(Read(windowDemo).find("# screen 844 390"), std::string::npos) << "the window's size is the demo's";

  const ProcessResult replayHeadless = Headless({"--play-demo", windowDemo.string(), "--data-dir", (dir / "replay").string()});
  EXPECT_EQ(replayHeadless.exitCode, 0) << replayHeadless.output;
  EXPECT_NE(replayHeadless.out.find("demo: replayed 300 frames to the recorded state hash " + Hash(window)),
            std::string::npos)
      << replayHeadless.out;

  const ProcessResult replayWindow = InWindow({"--play-demo", headlessDemo.string(), "--data-dir", (dir / "replay").string()});
  EXPECT_EQ(replayWindow.exitCode, 0) << replayWindow.output;
  EXPECT_NE(replayWindow.out.find("in a window"), std::string::npos) << replayWindow.out;
  EXPECT_EQ(replayWindow.out.find("playback: "), std::string::npos) << "nobody pressed a playback key\n" << replayWindow.out;
  EXPECT_NE(replayWindow.out.find("demo: replayed 300 frames to the recorded state hash " + Hash(headless)),
            std::string::npos)
      << replayWindow.out;
  EXPECT_NE(Hash(window), Hash(headless)) << "two seeds, two runs: each replay is checked against its own";
  EXPECT_FALSE(fs::exists(dir / "replay")) << "replays record nothing and leave the player's settings alone";
}

}  // namespace
