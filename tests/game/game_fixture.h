#pragma once

// Worlds for the game's tests: the shipped content (its scenes and templates) together with small
// scenes a test builds in code, stored settings the test prepares, and the real frame loop.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/settings/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/register_game_types.h"

namespace gametest {

using namespace engine;

inline constexpr int64_t kFrame = 16'666'667;  // 1/60 s

// The repository's content, opened once for every test of the run.
inline ContentLibrary& Content() {
  static std::unique_ptr<ContentLibrary> content = [] {
    RegisterEngineTypes(TypeRegistry::Global());
    game::RegisterGameTypes(TypeRegistry::Global());
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(UC_CONTENT_DIR, errors);
    EXPECT_TRUE(library && errors.empty()) << (errors.empty() ? "" : errors.front().ToString());
    return library;
  }();
  return *content;
}

// The content's scenes, and scenes built by the test under names of its own choosing (a name the
// content also has is the test's).
class MixedScenes : public SceneSource {
public:
  std::map<std::string, std::function<void(World&)>, std::less<>> code;

  bool HasScene(std::string_view name) const override { return code.count(name) || Content().HasScene(name); }
  void BuildScene(std::string_view name, World& world, std::vector<ContentError>& errors) override {
    if (auto it = code.find(name); it != code.end()) {
      it->second(world);
    } else {
      Content().BuildScene(name, world, errors);
    }
  }
};

class GameWorld {
  MixedScenes scenes_;  // before the world, which is built over it

public:
  explicit GameWorld(std::unique_ptr<SettingsStore> stored = SettingsStore::OpenInMemory(), uint64_t seed = 7)
      : world(Options(std::move(stored), seed, scenes_)) {}

  // Scenes the test adds must be added before they are loaded.
  MixedScenes& scenes() { return scenes_; }
  World world;

  void Load(const std::string& scene) { ASSERT_TRUE(world.LoadSceneNow(scene)) << scene; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  // A clone of a content template, woken in the loaded scene.
  GameObject* Place(const std::string& name, Vector3 position = {0, 0, 0}) {
    std::vector<ContentError> errors;
    GameObject* original = Content().GetTemplate(name, errors);
    EXPECT_NE(original, nullptr) << name;
    return original ? world.Instantiate(*original, position, math::kIdentity) : nullptr;
  }

  static game::GameManager& Manager() {
    game::GameManager* manager = game::GameManager::instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

private:
  static WorldOptions Options(std::unique_ptr<SettingsStore> stored, uint64_t seed, MixedScenes& scenes) {
    WorldOptions options;
    options.seed = seed;
    options.scenes = &scenes;
    options.project = Content().project();
    options.settings = std::move(stored);
    return options;
  }
};

}  // namespace gametest
