/*
 * Turns the arguments into Options, or into nothing with the reason in `error`. ParseFlags first
 * sorts them by the table of known flags; then values are converted and range-checked, and flags
 * that contradict each other are refused. Several checks read fields filled a few lines earlier,
 * so the order of the steps matters. ChosenAdvertMode is a separate step on the finished Options,
 * weighing the flag against the environment.
 */
#include "app/command_line.h"

#include <ostream>

#include "app/daily_run.h"
#include "app/flag_parser.h"

namespace app {

// The ranges in this text are written by hand, while the parser takes its limits from kMaxFrames,
// kMaxWindowSide, kMaxBenchmarkRuns and the literal 1000s below: change both together. A new flag
// likewise needs a line here as well as an entry in kFlags.
const char* const kUsage =
    "usage: undercroft [flags]\n"
    "A first-person dungeon shooter: fight down through the floors of a dungeon laid out anew on every\n"
    "visit. Opens a window, or runs headless without a display.\n"
    "\n"
    "flags (--flag value and --flag=value both work):\n"
    "  --headless          run without a window\n"
    "  --frames N          run N frames (1 to 2147483647), then exit; headless frames are 1/60 s\n"
    "  --seed N            seed the random source, so a run replays exactly\n"
    "  --scene NAME        start in this scene instead of the first one\n"
    "  --data-dir DIR      keep the stored settings in DIR\n"
    "  --content DIR       read content from DIR\n"
    "  --inputs FILE       play a timed script of rig events and UI clicks (see the README)\n"
    "  --dump-state FILE   write every object's declared fields to FILE as JSON at exit\n"
    "  --daily [DATE]      play the daily run: the seed of today (UTC), or of DATE (YYYY-MM-DD), the\n"
    "                      same for every player, from a new game kept apart from your progress\n"
    "  --mod DIR           lay a mod (a folder shaped like the content folder) over the content, file\n"
    "                      by file; may be repeated, later ones win; the data folder's mods/ come first\n"
    "  --play-demo FILE    replay a recorded run (every run records one in demos/ of the data folder)\n"
    "                      and check that it ends in the recorded state; with --headless, headless\n"
    "  --windowed          open a window (the default)\n"
    "  --fullscreen        fill the screen\n"
    "  --width N           window width in pixels (1 to 16384, default 1280)\n"
    "  --height N          window height in pixels (1 to 16384, default 720)\n"
    "  --autopilot [N]     the built-in player bot plays (the default without a display or --frames);\n"
    "                      with N, the run ends when the floor shown as FLOOR N begins\n"
    "  --screenshot FILE   write a PNG of the last frame drawn, however the run ends; drawn offscreen\n"
    "                      without a display or with --headless\n"
    "  --frame-stats       after a window run, print frame-time percentiles, simulation and drawing apart\n"
    "  --fps-cap N         draw at most N frames a second (0 to 1000; 0: no cap)\n"
    "  --adverts MODE      what every advert does: finished, skipped, failed, never (never ready) or\n"
    "                      mix:SEED (a seeded mix); also $UNDERCROFT_ADVERTS, which the flag overrides\n"
    "  --benchmark         a timedemo: replays the run recorded in the content's demos/timedemo.demo\n"
    "                      headless (in the window with --windowed) and prints frame-time and\n"
    "                      thread-CPU-time percentiles, each part's share, heap allocations a frame,\n"
    "                      the machine and the state hash; its stored settings are the recording's,\n"
    "                      in memory, never the player's\n"
    "  --benchmark-runs N  with --benchmark, play the timedemo N times (1 to 100) in this process and\n"
    "                      print the spread (coefficient of variation) of the runs' P50\n"
    "  --benchmark-json FILE  with --benchmark, write the same figures to FILE as JSON\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "stored settings (settings.db) live in the first of:\n"
    "  --data-dir DIR, $UNDERCROFT_DATA_DIR, $XDG_DATA_HOME/undercroft, ~/.local/share/undercroft\n"
    "\n"
    "exit status:\n"
    "  0   the run ended normally\n"
    "  2   the content, the stored settings, the input script, the demo or an output file could not be used\n"
    "      (outputs are checked before the run and are never the stored settings)\n"
    "  3   the autopilot could not go on\n"
    "  4   a replayed demo did not end in the state it recorded\n"
    "  64  bad command line\n"
    "  130, 143  SIGINT or SIGTERM ended the run, its outputs written\n";

// The first problem found ends the parsing, and the half-filled Options are dropped. --help and
// --version do not cut it short: a bad flag beside them still gives an error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  using V = KnownFlag::Value;
  // Built once, on the first call. An entry holds the flag, whether it takes a value, and the
  // words that describe that value.
  static const std::vector<KnownFlag> kFlags = {
      {"--headless"},
      {"--benchmark"},
      {"--benchmark-json", V::Required, "a file"},
      {"--benchmark-runs", V::Required, "a number"},
      {"--autopilot", V::Optional, "a floor number"},
      {"--help"},
      {"--version"},
      {"--windowed"},
      {"--fullscreen"},
      {"--seed", V::Required, "a number"},
      {"--frames", V::Required, "a number"},
      {"--width", V::Required, "a number"},
      {"--height", V::Required, "a number"},
      {"--data-dir", V::Required, "a folder"},
      {"--content", V::Required, "a folder"},
      {"--scene", V::Required, "a scene name"},
      {"--inputs", V::Required, "a file"},
      {"--dump-state", V::Required, "a file"},
      {"--play-demo", V::Required, "a file"},
      {"--daily", V::Optional, "a date"},
      {"--mod", V::Required, "a folder"},
      {"--screenshot", V::Required, "a file"},
      {"--frame-stats"},
      {"--fps-cap", V::Required, "a number"},
      {"--adverts", V::Required, "a mode"},
  };
  auto flags = ParseFlags(args, kFlags, error);
  if (!flags) return std::nullopt;

  Options options;
  options.headless = flags->Has("--headless");
  options.benchmark = flags->Has("--benchmark");
  options.help = flags->Has("--help");
  options.version = flags->Has("--version");
  // Refused before either is applied; otherwise the later assignment would quietly win. With
  // neither flag, options.fullscreen keeps the value Options starts with.
  if (flags->Has("--windowed") && flags->Has("--fullscreen")) {
    error = std::string("--windowed and --fullscreen cannot both be given") + kSeeHelp;
    return std::nullopt;
  }
  if (flags->Has("--windowed")) options.fullscreen = false;
  if (flags->Has("--fullscreen")) options.fullscreen = true;
  if (const std::string* text = flags->Value("--seed")) {
    unsigned long long seed = 0;
    if (!ParseUnsigned("--seed", *text, seed, error)) return std::nullopt;
    options.seed = seed;
  }
  // Ties a flag to its upper limit and the int it fills; the lower limit is 1 for all three. Each
  // `max` has to fit an int, because the parsed long long is narrowed on storing.
  struct Number {
    const char* flag;
    long long max;
    int* out;
  };
  // The sides are written straight into options and keep their defaults when not given. The frame
  // count goes through this local, so that options.frames is touched only when --frames was given.
  int frames = 0;
  for (const Number& n : {Number{"--frames", kMaxFrames, &frames}, Number{"--width", kMaxWindowSide, &options.width},
                          Number{"--height", kMaxWindowSide, &options.height}}) {
    const std::string* text = flags->Value(n.flag);
    if (!text) continue;
    long long value = 0;
    if (!ParseWholeNumber(n.flag, *text, 1, n.max, value, error)) return std::nullopt;
    *n.out = static_cast<int>(value);
  }
  if (flags->Has("--frames")) options.frames = frames;
  options.autopilot = flags->Has("--autopilot");
  // A bare --autopilot has no value, or an empty one: the bot plays and no stop floor is set.
  // "--autopilot 3" also sets autopilotStopFloor to 3.
  if (const std::string* floor = flags->Value("--autopilot"); floor && !floor->empty()) {
    long long value = 0;
    if (!ParseWholeNumber("--autopilot", *floor, 1, 1000, value, error)) return std::nullopt;
    options.autopilotStopFloor = static_cast<int>(value);
  }
  if (const std::string* cap = flags->Value("--fps-cap")) {
    long long value = 0;
    // The range starts at 0, not 1 as for the other numbers, since 0 means no cap.
    if (!ParseWholeNumber("--fps-cap", *cap, 0, 1000, value, error)) return std::nullopt;
    options.fpsCap = static_cast<int>(value);
  }
  options.frameStats = flags->Has("--frame-stats");
  if (const std::string* mode = flags->Value("--adverts")) {
    options.adverts = services::AdvertMode::Parse(*mode);
    // A mode that cannot be read stops the parsing here, unlike the environment variable in
    // ChosenAdvertMode, which only draws a warning.
    if (!options.adverts) {
      error = std::string("--adverts expects ") + services::AdvertMode::kChoices + ", got \"" + *mode + "\"" + kSeeHelp;
      return std::nullopt;
    }
  }
  auto text = [&](const char* flag, std::string& out) {
    // A flag not given leaves the option at its default.
    if (const std::string* value = flags->Value(flag)) out = *value;
  };
  text("--data-dir", options.dataDir);
  text("--content", options.contentDir);
  text("--scene", options.scene);
  text("--inputs", options.inputsFile);
  text("--dump-state", options.dumpStateFile);
  // Can only be tested once --inputs has been copied into options just above.
  if (options.autopilot && !options.inputsFile.empty()) {
    error = std::string("--autopilot and --inputs cannot both be given: each plays the game") + kSeeHelp;
    return std::nullopt;
  }
  text("--screenshot", options.screenshot);
  text("--play-demo", options.playDemoFile);
  text("--benchmark-json", options.benchmarkJson);
  if (!options.benchmarkJson.empty() && !options.benchmark) {
    error = std::string("--benchmark-json goes with --benchmark") + kSeeHelp;
    return std::nullopt;
  }
  if (const std::string* runs = flags->Value("--benchmark-runs")) {
    long long value = 0;
    // The range is checked before the pairing, so "--benchmark-runs 0" without --benchmark is told
    // about the number first.
    if (!ParseWholeNumber("--benchmark-runs", *runs, 1, kMaxBenchmarkRuns, value, error)) return std::nullopt;
    if (!options.benchmark) {
      error = std::string("--benchmark-runs goes with --benchmark") + kSeeHelp;
      return std::nullopt;
    }
    options.benchmarkRuns = static_cast<int>(value);
  }
  if (options.benchmark) {
    // The timedemo holds its own seed, scene, input and screen size (the camera's shape is part of
    // the state it ends in).
    for (const char* other : {"--seed", "--scene", "--inputs", "--autopilot", "--play-demo", "--width", "--height",
                              "--fullscreen"}) {
      // Asks whether the flag was given, not what the option holds: "--width 1280" is refused too,
      // though it equals the default. --frames is not in the list and passes.
      if (flags->Has(other)) {
        error = std::string("--benchmark replays the recorded timedemo: ") + other + " cannot be given with it" + kSeeHelp;
        return std::nullopt;
      }
    }
    // A benchmark is headless unless --windowed is given, so --headless alone merely states the
    // default.
    options.benchmarkInWindow = flags->Has("--windowed");
    if (options.benchmarkInWindow && options.headless) {
      error = std::string("--benchmark plays headless or, with --windowed, in the window: --headless and --windowed "
                          "cannot both be given") + kSeeHelp;
      return std::nullopt;
    }
  }
  // Unlike the single-valued flags, --mod keeps all its values, and their order matters because
  // later mods win.
  options.mods = flags->Values("--mod");
  if (flags->Has("--daily")) {
    const std::string* date = flags->Value("--daily");
    // A bare --daily takes today's date, which then goes through the same check as a given one.
    options.daily = date && !date->empty() ? *date : TodayUtc();
    if (!IsDailyDate(options.daily)) {
      error = "--daily expects a date as YYYY-MM-DD, got \"" + options.daily + "\"" + kSeeHelp;
      return std::nullopt;
    }
    // The benchmark's own list above does not name --daily, so that pair is caught here.
    for (const char* other : {"--seed", "--play-demo", "--benchmark"}) {
      if (flags->Has(other)) {
        error = std::string("--daily plays the seed of the day: ") + other + " cannot be given with it" + kSeeHelp;
        return std::nullopt;
      }
    }
  }
  // --headless, --windowed and --fullscreen are not in the list below: where the replay is shown
  // may still be chosen, but not what is played.
  if (!options.playDemoFile.empty()) {
    // A demo holds its own seed, scene, input and screen: nothing else may steer the replay.
    for (const char* other : {"--seed", "--scene", "--inputs", "--autopilot", "--benchmark", "--frames", "--width",
                              "--height"}) {
      if (flags->Has(other)) {
        error = std::string("--play-demo replays a recorded run: ") + other + " cannot be given with it" + kSeeHelp;
        return std::nullopt;
      }
    }
  }
  return options;
}

}  // namespace app

namespace app {

std::optional<services::AdvertMode> ChosenAdvertMode(const Options& options, const char* environmentValue,
                                                      std::ostream& err) {
  // The flag wins before the variable is looked at, so a bad value there goes unmentioned when
  // --adverts was given. An empty result leaves the choice to the stored settings.
  if (options.adverts) return options.adverts;
  // Unset (null) and set to nothing count alike. The null test must come first, as the second
  // reads the character.
  if (!environmentValue || !*environmentValue) return std::nullopt;
  if (auto mode = services::AdvertMode::Parse(environmentValue)) return mode;
  // A bad variable is reported but does not stop the run; the caller gets the same answer as when
  // it is unset.
  err << "undercroft: " << kAdvertsVariable << " expects " << services::AdvertMode::kChoices << ", got \""
      << environmentValue << "\": the stored settings decide the adverts\n";
  return std::nullopt;
}

}  // namespace app
