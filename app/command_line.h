#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player asked for on the command line.
struct Options {
  bool headless = false;
  bool benchmark = false;
  bool help = false;
  bool version = false;
  std::optional<uint64_t> seed;
  std::optional<int> frames;
  std::string dataDir;
  std::string contentDir;
  std::string scene;
  std::optional<bool> fullscreen;
  int width = 1280;
  int height = 720;
  std::string screenshot;        // a PNG of the last frame drawn
  bool frameStats = false;       // frame-time percentiles after a window run
  std::optional<int> fpsCap;     // frames per second at most; 0: no cap
};

// Parses the arguments after the program name. On a bad flag returns nullopt and puts one clear
// line naming the flag and what was expected into `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
