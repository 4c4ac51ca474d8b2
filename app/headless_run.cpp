#include "app/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/autopilot.h"
#include "app/content_check.h"
#include "app/content_location.h"
#include "app/input_script.h"
#include "app/state_dump.h"
#include "app/stop_signal.h"
#include "engine/content/content_library.h"
#include "engine/core/state_hash.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/run_summary.h"
#include "game/register_game_types.h"

namespace app {

namespace {

void PrintErrors(const std::vector<engine::ContentError>& errors, std::ostream& err) {
  for (const engine::ContentError& e : errors) err << e.ToString() << "\n";
}

void PrintFrameTimes(std::vector<double> ms, std::ostream& out) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double total = 0;
  for (double m : ms) total += m;
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
  char line[160];
  std::snprintf(line, sizeof line, "frame time: mean %.4f ms, median %.4f ms, 99th percentile %.4f ms, worst %.4f ms\n",
                total / static_cast<double>(ms.size()), at(0.5), at(0.99), ms.back());
  out << line;
}

// Builds the scene into a scratch world, waking nothing, so a broken scene is refused before the
// player's stored settings are opened, let alone changed.
bool SceneBuilds(engine::ContentLibrary& content, const std::string& scene, std::ostream& err) {
  engine::WorldOptions options;
  options.seed = 1;
  options.project = content.project();
  engine::World scratch(std::move(options));
  std::vector<engine::ContentError> errors;
  scratch.BeginBuild();
  content.BuildScene(scene, scratch, errors);
  scratch.EndBuild();
  if (errors.empty()) return true;
  PrintErrors(errors, err);
  err << "undercroft: scene \"" << scene << "\" has errors; run undercroft-validate for the full list\n";
  return false;
}

// The run being played, else the last one that ended in this run of the program, else the one
// stored by an earlier session: its seed is what replays it.
void PrintRunSummary(engine::World& world, std::ostream& out, std::ostream& err) {
  game::RunSummary& summary = game::RunSummary::Of(world);
  std::optional<game::RunRecord> record = summary.current(game::GameManager::instance());
  if (!record) record = summary.lastEnded();
  const char* prefix = "run summary: ";
  if (!record) {
    std::string problem;
    record = game::LoadLastRun(world.settings(), problem);
    if (!problem.empty()) err << "undercroft: " << problem << "; it is not shown, and the next run to end replaces it\n";
    prefix = "last stored run summary: ";
  }
  if (!record) {
    out << "run summary: no run was played\n";
    return;
  }
  for (const std::string& line : game::RunSummaryLines(*record)) out << prefix << line << "\n";
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const ScreenshotWriter& writeScreenshot) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());

  std::optional<InputScript> script;
  if (!options.inputsFile.empty()) {
    std::string problem;
    script = InputScript::Load(options.inputsFile, problem);
    if (!script) {
      err << "undercroft: " << problem << "\n";
      return 2;
    }
  }

  const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) {
    err << "undercroft: no content folder at " << contentDir << "\n";
    return 2;
  }
  std::vector<engine::ContentError> errors;
  auto content = engine::ContentLibrary::Open(contentDir, errors);
  // The whole content is checked before the game starts, as undercroft-validate checks it, so a
  // broken scene or template is found now and not when a run first reaches it. What it loads
  // stays loaded for the game.
  std::vector<engine::ContentError> warnings;
  if (content && errors.empty()) {
    ContentCheck check = CheckContent(*content);
    errors = std::move(check.errors);
    warnings = std::move(check.warnings);
  }
  if (!content || !errors.empty()) {
    PrintErrors(errors, err);
    err << "undercroft: the content in " << contentDir << " has " << errors.size()
        << (errors.size() == 1 ? " error" : " errors") << "; the game does not start on broken content\n";
    return 2;
  }

  const std::string scene = options.scene.empty() ? content->project().firstScene : options.scene;
  if (!content->HasScene(scene)) {
    err << "undercroft: no scene named \"" << scene << "\" (scenes:";
    for (const std::string& name : content->sceneNames()) err << " \"" << name << "\"";
    err << ")\n";
    return 2;
  }
  if (!SceneBuilds(*content, scene, err)) return 2;
  // Floors that break the builder's rules still build and play; say what they leave out.
  PrintGameWarnings(warnings, err);

  // The benchmark keeps a store of its own, so timing the game never touches the player's progress.
  std::unique_ptr<engine::SettingsStore> settings;
  if (options.benchmark) {
    settings = engine::SettingsStore::OpenInMemory();
  } else {
    std::string notice;
    auto dataDir = engine::ResolveDataDirectory(options.dataDir);
    settings = engine::SettingsStore::Open(dataDir / engine::kSettingsFileName, &notice);
    if (!notice.empty()) err << "undercroft: " << notice << "\n";
  }

  const uint64_t seed = options.seed ? *options.seed : (options.benchmark ? 1 : engine::Random::ClockSeed());
  engine::WorldOptions worldOptions;
  worldOptions.seed = seed;
  worldOptions.scenes = content.get();
  worldOptions.project = content->project();
  worldOptions.settings = std::move(settings);
  engine::World world(std::move(worldOptions));

  if (!world.LoadSceneNow(scene)) {
    PrintErrors(world.lastLoadErrors(), err);
    err << "undercroft: scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }

  const int frames = options.frames ? *options.frames : options.autopilot ? kAutopilotFrameLimit : kDemoFrames;
  std::optional<Autopilot> autopilot;
  if (options.autopilot) autopilot.emplace(seed, options.autopilotStopFloor);
  const char* note = options.frames      ? ""
                     : options.autopilot ? " at most (the autopilot plays until the run ends)"
                                         : " (a short demo; --frames N runs longer)";
  out << "undercroft: headless run of scene \"" << scene << "\", " << frames << " frames of 1/60 s, seed " << seed << note
      << "\n";

  // Clicks land where a window of the asked size would put the buttons.
  const engine::Vector2 screen{static_cast<float>(options.width), static_cast<float>(options.height)};
  std::vector<double> frameMs;
  if (options.benchmark) frameMs.reserve(static_cast<size_t>(frames));
  int ran = 0;
  for (; ran < frames && !world.quitRequested() && !StopSignal(); ++ran) {
    if (script) script->GiveFrame(world, static_cast<uint64_t>(ran) + 1, screen, err);
    if (autopilot) {
      autopilot->GiveFrame(world, screen);
      for (const std::string& line : autopilot->TakeNews()) out << "autopilot: " << line << "\n";
      if (autopilot->finished()) break;
    }
    auto start = std::chrono::steady_clock::now();
    world.RunFrame(kHeadlessFrameNs);
    if (options.benchmark) {
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  world.Quit();
  if (StopSignal()) err << "undercroft: stopped by signal " << StopSignalName() << " after " << ran << " frames\n";
  if (script && script->eventsLeft() > 0) {
    err << "undercroft: " << script->eventsLeft() << " input event(s) come after the last frame run and were not given\n";
  }

  char gameTime[32];
  std::snprintf(gameTime, sizeof gameTime, "%.3f", world.time().time());
  out << "ran " << ran << " frames, " << gameTime << " s of game time, scene \"" << world.activeScene().name << "\", "
      << world.objectCount() << " objects\n";
  if (options.benchmark) PrintFrameTimes(std::move(frameMs), out);
  out << "state hash: " << engine::FormatHash(engine::StateHash(world)) << "\n";
  if (!options.benchmark) PrintRunSummary(world, out, err);
  bool outputsWritten = true;
  if (!options.dumpStateFile.empty()) {
    std::string problem;
    if (!WriteStateDump(world, options.dumpStateFile, problem)) {
      err << "undercroft: " << problem << "\n";
      outputsWritten = false;
    }
  }
  // Drawn after the state is taken: drawing sets the camera's aspect, which a headless run never
  // changes otherwise, so a run's hash and dump do not depend on whether a picture was asked for.
  if (!options.screenshot.empty()) {
    std::string problem;
    if (!writeScreenshot) problem = "screenshot: this program draws nothing, so no picture was written";
    if (!problem.empty() || !writeScreenshot(world, options, problem)) {
      err << "undercroft: " << problem << "\n";
      outputsWritten = false;
    } else {
      out << "screenshot: " << options.screenshot << " (" << options.width << "x" << options.height << ")\n";
    }
  }
  if (StopSignal()) return 128 + StopSignal();
  if (!outputsWritten) return 2;
  // A run the autopilot found stuck, or with no way on, fails: soak runs and tests see it.
  constexpr int kAutopilotStuck = 3;
  return autopilot && autopilot->stuck() ? kAutopilotStuck : 0;
}

}  // namespace app
