#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "services/simulated_advertising.h"

namespace app {

// What the player asked for on the command line.
struct Options {
  bool headless = false;
  bool benchmark = false;
  bool benchmarkInWindow = false;  // --benchmark --windowed: the timedemo played in the window
  int benchmarkRuns = 1;           // the benchmark's measured runs, each of the whole timedemo
  std::string benchmarkJson;  // where the benchmark writes its figures as JSON
  bool autopilot = false;               // the built-in player bot plays (autopilot.h)
  std::optional<int> autopilotStopFloor;  // with the bot: the run ends when this floor (as shown) begins
  bool help = false;
  bool version = false;
  std::optional<uint64_t> seed;
  std::optional<int> frames;
  std::string dataDir;
  std::string contentDir;
  std::string scene;
  std::string inputsFile;     // a timed script of rig events and UI clicks (input_script.h)
  std::string dumpStateFile;  // where to write the state at exit (state_dump.h)
  std::string playDemoFile;   // a recorded run to replay (demo_file.h)
  std::vector<std::string> mods;  // --mod folders, in the order given
  std::string daily;          // the date of the daily run to play ("2027-01-03"); empty for a normal run
  std::optional<bool> fullscreen;
  int width = 1280;
  int height = 720;
  std::string screenshot;        // a PNG of the last frame drawn
  bool frameStats = false;       // frame-time percentiles after a window run
  std::optional<int> fpsCap;     // frames per second at most; 0: no cap
  std::optional<services::AdvertMode> adverts;  // what every simulated advert does (--adverts)
};

// The most frames one run may be asked for, and the largest window side.
inline constexpr int kMaxFrames = 2147483647;
// The frames an autopilot run is given when none are asked for: an hour of play at 60 fps.
inline constexpr int kAutopilotFrameLimit = 60 * 60 * 60;
inline constexpr int kMaxWindowSide = 16384;
inline constexpr int kMaxBenchmarkRuns = 100;

// Parses the arguments after the program name. On a bad command line returns nullopt and puts the
// one line to print (naming the flag and pointing at --help) into `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

// The environment variable that chooses the adverts' mode when --adverts is not given.
inline constexpr const char* kAdvertsVariable = "UNDERCROFT_ADVERTS";

// The adverts' mode of a run: the flag's, else the environment variable's (a bad value there is
// said once on `err` and the stored settings decide), else none.
std::optional<services::AdvertMode> ChosenAdvertMode(const Options& options, const char* environmentValue,
                                                      std::ostream& err);

}  // namespace app
