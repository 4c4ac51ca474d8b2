#pragma once

// What every way of running the game starts with: the content, the stored settings, the world and
// its first scene, each problem said once on `err`.

#include <cstdint>
#include <filesystem>
#include <vector>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/content_check_cache.h"
#include "app/demo_file.h"
#include "app/mods.h"

namespace engine {
class ContentLibrary;
struct ContentError;
class SettingsStore;
class World;
}  // namespace engine

namespace app {

// The content a run plays: the content folder and the mods laid over it.
struct RunContent {
  std::string dir;
  std::vector<Mod> mods;
  std::vector<std::filesystem::path> folders() const;  // the content folder, then each mod's
};
// None (said on `err`) when the content folder or a mod cannot be used. A benchmark takes only the
// --mod folders, not the data folder's mods/.
std::optional<RunContent> LocateRunContent(const Options& options, std::ostream& err);
// Opens the library of that content; its problems go to `errors`.
std::unique_ptr<engine::ContentLibrary> OpenRunContent(const RunContent& content, std::vector<engine::ContentError>& errors);

// The content of a run opened and checked before it starts (content_check_cache.h: a check passed
// before on the same content by the same program is not made again). A benchmark and a replay,
// which never touch the player's data folder, always check. Null after saying every error on
// `err`, and that the game does not start; otherwise `check` holds the warnings for the caller to
// say, and is remembered (RememberStartCheck) once the game has started. `digest` is the
// ContentDigest of the content's folders, empty when it could not be taken.
std::unique_ptr<engine::ContentLibrary> OpenCheckedContent(const Options& options, const RunContent& content,
                                                           const std::string& digest, StartCheck& check,
                                                           std::ostream& err);

struct StartedGame {
  std::unique_ptr<engine::ContentLibrary> content;
  std::unique_ptr<engine::World> world;
  RunContent contentFolders;
  std::string scene;
  uint64_t seed = 0;
  DemoStart demoStart;  // what the run started from, stored settings included, for its demo
  StartedGame();
  StartedGame(StartedGame&&) noexcept;
  ~StartedGame();
};

// The stored settings a run plays with: the demo's for a replay (the benchmark's too), else in
// memory for a benchmark, the
// daily store for a daily run, else the player's. Problems are said on `err`.
std::unique_ptr<engine::SettingsStore> OpenRunSettings(const Options& options, const Demo* replay, std::ostream& err);
// The seed a run plays: the demo's, the day's, --seed's, 1 for a benchmark, else from the clock.
uint64_t RunSeed(const Options& options, const Demo* replay);

// A world on `content` with `scene` loaded, seeded with `seed`; none (said on `err`) when the scene
// is missing or does not load. Each run of a benchmark starts from one of its own.
std::unique_ptr<engine::World> StartWorld(engine::ContentLibrary& content, const std::string& scene, uint64_t seed,
                                          std::unique_ptr<engine::SettingsStore> settings, std::ostream& err);

// None (after saying why on `err`) when the content, the scene or the stored settings cannot be
// used; the exit status is then 2. With `replay`, the demo's seed, scene and stored settings (in
// memory: a replay never touches the player's).
std::optional<StartedGame> StartGame(const Options& options, const Demo* replay, std::ostream& err);

}  // namespace app
