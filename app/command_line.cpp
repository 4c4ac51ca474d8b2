#include "app/command_line.h"

#include <charconv>
#include <limits>

namespace app {

const char* const kUsage =
    "usage: undercroft [flags]\n"
    "  --headless          run without a window\n"
    "  --frames N          run N frames, then exit (headless runs use a fixed 1/60 s frame)\n"
    "  --seed N            seed the random source, so a run replays exactly\n"
    "  --scene NAME        start in this scene instead of the first one\n"
    "  --data-dir DIR      keep stored settings in DIR (default: $XDG_DATA_HOME/undercroft)\n"
    "  --content DIR       read content from DIR\n"
    "  --windowed          open a window (the default)\n"
    "  --fullscreen        fill the screen\n"
    "  --width N           window width in pixels (default 1280)\n"
    "  --height N          window height in pixels (default 720)\n"
    "  --benchmark         a fixed seeded headless run that prints frame-time figures\n"
    "  --screenshot FILE   write a PNG of the last frame drawn (with --frames N)\n"
    "  --frame-stats       print frame-time percentiles, simulation and drawing apart\n"
    "  --fps-cap N         draw at most N frames a second (0: no cap)\n"
    "  --help              show this text\n"
    "  --version           show the version\n";

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = flag + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--benchmark") {
      options.benchmark = true;
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--version") {
      options.version = true;
    } else if (flag == "--windowed" || flag == "--fullscreen") {
      bool fullscreen = flag == "--fullscreen";
      if (options.fullscreen && *options.fullscreen != fullscreen) {
        error = "--windowed and --fullscreen cannot both be given";
        return std::nullopt;
      }
      options.fullscreen = fullscreen;
    } else if (flag == "--seed") {
      const std::string* text = value("a number");
      uint64_t seed = 0;
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, seed)) {
        error = "--seed expects a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                ", got \"" + *text + "\"";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (flag == "--frames" || flag == "--width" || flag == "--height") {
      const std::string* text = value("a number");
      int number = 0;
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, number) || number <= 0) {
        error = flag + " expects a whole number above 0, got \"" + *text + "\"";
        return std::nullopt;
      }
      if (flag == "--frames") options.frames = number;
      if (flag == "--width") options.width = number;
      if (flag == "--height") options.height = number;
    } else if (flag == "--frame-stats") {
      options.frameStats = true;
    } else if (flag == "--fps-cap") {
      const std::string* text = value("a number");
      int number = 0;
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, number) || number < 0 || number > 1000) {
        error = "--fps-cap expects a whole number from 0 to 1000, got \"" + *text + "\"";
        return std::nullopt;
      }
      options.fpsCap = number;
    } else if (flag == "--screenshot") {
      const std::string* text = value("a file name");
      if (!text) return std::nullopt;
      if (text->empty()) {
        error = "--screenshot was given an empty value";
        return std::nullopt;
      }
      options.screenshot = *text;
    } else if (flag == "--data-dir" || flag == "--content" || flag == "--scene") {
      const std::string* text = value(flag == "--scene" ? "a scene name" : "a folder");
      if (!text) return std::nullopt;
      if (text->empty()) {
        error = flag + " was given an empty value";
        return std::nullopt;
      }
      (flag == "--data-dir" ? options.dataDir : flag == "--content" ? options.contentDir : options.scene) = *text;
    } else {
      error = "unknown flag \"" + flag + "\" (see --help)";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace app
