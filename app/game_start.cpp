/*
 * Turns the command-line options, or a demo to replay, into a loaded world ready for its first
 * frame. StartGame drives the steps in order: locate the content, take its digest, open and check
 * it, open the settings, pick seed and scene, then build the world. Each step that can stop the
 * start writes its reason to `err` and returns empty, which ends the start there. The world keeps
 * a pointer to the content library, so the library must outlive it.
 */
#include "app/game_start.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/content_check.h"
#include "app/content_check_cache.h"
#include "app/content_digest.h"
#include "app/content_location.h"
#include "app/daily_run.h"
#include "app/demo_session.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "game/register_game_types.h"

namespace app {

// Defined here because the header only forward-declares the content library and the world, and a
// unique_ptr needs the complete type to delete what it owns.
StartedGame::StartedGame() = default;
StartedGame::StartedGame(StartedGame&&) noexcept = default;
StartedGame::~StartedGame() = default;

std::vector<std::filesystem::path> RunContent::folders() const {
  // The content folder comes first and the mods keep their order; the digest is taken over this
  // list.
  std::vector<std::filesystem::path> folders = {dir};
  for (const Mod& mod : mods) folders.push_back(mod.folder);
  return folders;
}

std::optional<RunContent> LocateRunContent(const Options& options, std::ostream& err) {
  RunContent content;
  content.dir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  std::error_code ec;
  // With an error code given, a path that is missing or cannot be queried yields false instead of
  // an exception, so both end in the message below.
  if (!std::filesystem::is_directory(content.dir, ec)) {
    err << "undercroft: no content folder at " << content.dir << "\n";
    return std::nullopt;
  }
  std::string problem;
  // A benchmark passes an empty data folder, so the player's own mods cannot change what it
  // measures.
  const std::filesystem::path dataDir = options.benchmark ? "" : engine::ResolveDataDirectory(options.dataDir);
  auto mods = FindMods(options.mods, dataDir, problem);
  if (!mods) {
    err << "undercroft: " << problem << "\n";
    return std::nullopt;
  }
  content.mods = std::move(*mods);
  return content;
}

std::unique_ptr<engine::ContentLibrary> OpenRunContent(const RunContent& content,
                                                       std::vector<engine::ContentError>& errors) {
  return engine::ContentLibrary::Open(content.dir, errors, Overlays(content.mods));
}

std::unique_ptr<engine::SettingsStore> OpenRunSettings(const Options& options, const Demo* replay, std::ostream& err) {
  // The order decides: a replay wins over a benchmark, and neither of them reaches the lines that
  // open the player's data folder.
  if (replay) return DemoSettings(replay->start);
  if (options.benchmark) return engine::SettingsStore::OpenInMemory();
  std::string notice;
  auto dataDir = engine::ResolveDataDirectory(options.dataDir);
  auto settings = engine::SettingsStore::Open(dataDir / engine::kSettingsFileName, &notice);
  if (!notice.empty()) err << "undercroft: " << notice << "\n";
  if (options.daily.empty()) return settings;
  notice.clear();
  // The daily store is made from the player's settings, so those are opened first even for a daily
  // run; `notice` is cleared above so that an earlier message is not printed twice.
  auto daily = OpenDailyStore(dataDir, options.daily, *settings, notice);
  if (!notice.empty()) err << "undercroft: " << notice << "\n";
  return daily;
}

uint64_t RunSeed(const Options& options, const Demo* replay) {
  // The first source that applies wins. A daily run started with --seed 7 still plays the day's
  // seed, a benchmark with --seed 7 plays 7, and one without plays 1, so its runs can be compared.
  if (replay) return replay->start.seed;
  if (!options.daily.empty()) return DailySeed(options.daily);
  if (options.seed) return *options.seed;
  return options.benchmark ? 1 : engine::Random::ClockSeed();
}

std::unique_ptr<engine::ContentLibrary> OpenCheckedContent(const Options& options, const RunContent& content,
                                                           const std::string& digest, StartCheck& check,
                                                           std::ostream& err) {
  std::vector<engine::ContentError> errors;
  std::unique_ptr<engine::ContentLibrary> library = OpenRunContent(content, errors);
  // The check runs only on a library that opened without errors; otherwise the opening errors are
  // the ones reported below.
  if (library && errors.empty()) {
    const bool playersData = !options.benchmark && options.playDemoFile.empty();
    // An empty path stands for no cache file, so a benchmark or replay neither relies on an
    // earlier check nor needs the data folder.
    const std::filesystem::path cacheFile =
        playersData ? ContentCheckCacheFile(engine::ResolveDataDirectory(options.dataDir)) : std::filesystem::path();
    check = CheckContentAtStart(*library, cacheFile, ContentCheckKey(content, digest));
    errors = check.errors;
  }
  // Reached with errors from either the opening or the check; a single one of them is enough to
  // refuse the content, and the library is then freed on return.
  if (library && errors.empty()) return library;
  for (const engine::ContentError& e : errors) err << e.ToString() << "\n";
  err << "undercroft: the content in " << content.dir << " has " << errors.size()
      << (errors.size() == 1 ? " error" : " errors") << "; the game does not start on broken content\n";
  return nullptr;
}

std::optional<StartedGame> StartGame(const Options& options, const Demo* replay, std::ostream& err) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());

  StartedGame game;
  std::optional<RunContent> located = LocateRunContent(options, err);
  if (!located) return std::nullopt;
  game.contentFolders = *located;
  std::string problem;
  const std::string digest = ContentDigest(located->folders(), problem);
  StartCheck check;
  game.content = OpenCheckedContent(options, *located, digest, check, err);
  if (!game.content) return std::nullopt;
  PrintGameWarnings(check.warnings, err);

  std::unique_ptr<engine::SettingsStore> settings = OpenRunSettings(options, replay, err);
  game.seed = RunSeed(options, replay);
  game.scene = replay                  ? replay->start.scene
               : options.scene.empty() ? game.content->project().firstScene
                                       : options.scene;
  // Must come before StartWorld, which takes the settings away: after the move `settings` is null
  // and could not be described. A replay already has its start in the demo.
  if (!replay) game.demoStart = DescribeStart(digest, *located, game.seed, game.scene, options, *settings);
  game.world = StartWorld(*game.content, game.scene, game.seed, std::move(settings), err);
  if (!game.world) return std::nullopt;
  // Left until the world has loaded its scene, so a start that fails earlier is not remembered as
  // a passed check.
  RememberStartCheck(check);
  return game;
}

std::unique_ptr<engine::World> StartWorld(engine::ContentLibrary& content, const std::string& scene, uint64_t seed,
                                          std::unique_ptr<engine::SettingsStore> settings, std::ostream& err) {
  // Tested before the world is built, so a mistyped scene name gets the list of valid ones rather
  // than a load error.
  if (!content.HasScene(scene)) {
    err << "undercroft: no scene named \"" << scene << "\" (scenes:";
    for (const std::string& name : content.sceneNames()) err << " \"" << name << "\"";
    err << ")\n";
    return nullptr;
  }
  engine::WorldOptions worldOptions;
  worldOptions.seed = seed;
  // A plain pointer, not ownership. StartedGame declares its content before its world, so the
  // world is destroyed first.
  worldOptions.scenes = &content;
  worldOptions.project = content.project();
  worldOptions.settings = std::move(settings);
  auto world = std::make_unique<engine::World>(std::move(worldOptions));
  if (!world->LoadSceneNow(scene)) {
    // The errors belong to the world, so they are printed before returning destroys it.
    for (const engine::ContentError& e : world->lastLoadErrors()) err << e.ToString() << "\n";
    err << "undercroft: scene \"" << scene << "\" could not be loaded\n";
    return nullptr;
  }
  return world;
}

}  // namespace app
