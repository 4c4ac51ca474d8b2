// The game. With a display it opens a window; with --headless, or with no display and no picture
// asked for, it runs headless and prints what it ran. A screenshot without a display, or of a
// headless run, is drawn offscreen.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/benchmark_run.h"
#include "app/command_line.h"
#include "app/content_check_cache.h"
#include "app/content_location.h"
#include "app/flag_parser.h"
#include "app/frame_meter.h"
#include "app/headless_run.h"
#include "app/output_files.h"
#include "app/stop_signal.h"
#include "app/window_run.h"
#include "engine/files/kept_results.h"
#include "engine/settings/data_directory.h"
#include "render/gl/shader_binary_cache.h"
#include "bench/heap_allocations.h"

namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  const auto launched = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::cerr << "undercroft: " << error << "\n";
    return app::kExitBadCommandLine;
  }
  if (options->help) {
    std::cout << app::kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << "undercroft " UC_VERSION "\n";
    return 0;
  }
  // Every output is checked before anything runs, so a bad path costs no run and no output ever
  // replaces the player's stored progress.
  const std::filesystem::path dataDir = engine::ResolveDataDirectory(options->dataDir);
  const std::filesystem::path settingsFile = dataDir / engine::kSettingsFileName;
  const std::string contentDir = options->contentDir.empty() ? app::DefaultContentDir() : options->contentDir;
  if (!app::CheckOutputFiles(*options, settingsFile, contentDir, error)) {
    std::cerr << "undercroft: " << error << "\n";
    return 2;
  }
  // Linked shaders are kept beside the other caches of the data folder; timing the game and
  // watching a replay never touch that folder.
  if (!options->benchmark && options->playDemoFile.empty() && !dataDir.empty()) {
    render::SetShaderCacheFolder(dataDir / "cache" / "shaders");
    // So are the meshes and sounds worked out from the content, for this build of the game only.
    if (const std::string identity = app::ProgramIdentity(); !identity.empty()) {
      engine::SetKeptResultsFolder(dataDir / "cache", identity);
    }
  }
  app::InstallStopSignals();
  app::SetHeapAllocationCount(&bench::HeapAllocations);
  services::AdvertMode::SetForProgram(app::ChosenAdvertMode(*options, std::getenv(app::kAdvertsVariable), std::cerr));
  // With no display and nothing asked of the run, the game plays itself until the run ends.
  if (!HasDisplay() && !options->headless && !options->frames && !options->benchmark && options->inputsFile.empty() &&
      options->playDemoFile.empty()) {
    options->autopilot = true;
  }
  if (options->benchmark) {
    return app::RunBenchmark(*options, options->benchmarkInWindow ? app::PlayTimedemoInWindow : app::PlayTimedemoHeadless,
                             app::WriteOffscreenScreenshot, std::cout, std::cerr);
  }
  if (!options->headless) {
    if (HasDisplay() || !options->screenshot.empty()) {
      if (auto status = app::RunInWindow(*options, launched, std::cout, std::cerr)) return *status;
      std::cerr << "undercroft: no window could be opened: running headless\n";
    } else {
      std::cerr << "undercroft: no display found (DISPLAY and WAYLAND_DISPLAY are not set): running headless\n";
    }
  }
  return app::RunHeadless(*options, std::cout, std::cerr, app::WriteOffscreenScreenshot);
}
