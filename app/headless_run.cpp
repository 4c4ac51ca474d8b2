#include "app/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/content_location.h"
#include "engine/content/content_library.h"
#include "engine/core/state_hash.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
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

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());

  std::vector<engine::ContentError> errors;
  const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  auto content = engine::ContentLibrary::Open(contentDir, errors);
  if (!content || !errors.empty()) {
    PrintErrors(errors, err);
    err << "undercroft: the content in " << contentDir << " has errors; run undercroft-validate for the full list\n";
    return 2;
  }

  std::string notice;
  auto dataDir = engine::ResolveDataDirectory(options.dataDir);
  auto settings = engine::SettingsStore::Open(dataDir / engine::kSettingsFileName, &notice);
  if (!notice.empty()) err << "undercroft: " << notice << "\n";

  const uint64_t seed = options.seed ? *options.seed : (options.benchmark ? 1 : engine::Random::ClockSeed());
  engine::WorldOptions worldOptions;
  worldOptions.seed = seed;
  worldOptions.scenes = content.get();
  worldOptions.project = content->project();
  worldOptions.settings = std::move(settings);
  engine::World world(std::move(worldOptions));

  const std::string scene = options.scene.empty() ? content->project().firstScene : options.scene;
  if (!content->HasScene(scene)) {
    err << "undercroft: no scene named \"" << scene << "\" (scenes:";
    for (const std::string& name : content->sceneNames()) err << " \"" << name << "\"";
    err << ")\n";
    return 2;
  }
  if (!world.LoadSceneNow(scene)) {
    PrintErrors(world.lastLoadErrors(), err);
    err << "undercroft: scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }

  const int frames = options.frames ? *options.frames : kDemoFrames;
  out << "undercroft: headless run of scene \"" << scene << "\", " << frames << " frames of 1/60 s, seed " << seed
      << (options.frames ? "" : " (a short demo; --frames N runs longer)") << "\n";

  std::vector<double> frameMs;
  if (options.benchmark) frameMs.reserve(static_cast<size_t>(frames));
  int ran = 0;
  for (; ran < frames && !world.quitRequested(); ++ran) {
    auto start = std::chrono::steady_clock::now();
    world.RunFrame(kHeadlessFrameNs);
    if (options.benchmark) {
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  world.Quit();

  char gameTime[32];
  std::snprintf(gameTime, sizeof gameTime, "%.3f", world.time().time());
  out << "ran " << ran << " frames, " << gameTime << " s of game time, scene \"" << world.activeScene().name << "\", "
      << world.objectCount() << " objects\n";
  if (options.benchmark) PrintFrameTimes(std::move(frameMs), out);
  out << "state hash: " << engine::FormatHash(engine::StateHash(world)) << "\n";
  return 0;
}

}  // namespace app
