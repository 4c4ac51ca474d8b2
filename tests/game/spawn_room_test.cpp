/*
 * Loads a scene from the content directory into a seeded world, steps it through a fixed number of
 * frames and then inspects the result. Types go into the global registry first, then the content
 * library opens, and the world takes its scenes and project from it. The checks at the end read
 * physics, music, particles, camera and menu from the one state reached.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/particle_system.h"
#include "game/flow/game_manager.h"
#include "game/register_game_types.h"

namespace {

using namespace engine;

// The hub as it ships, loaded from the repository's content and played headless.
TEST(SpawnRoomScene, LoadsFromContentAndRuns) {
  RegisterEngineTypes(TypeRegistry::Global());
  game::RegisterGameTypes(TypeRegistry::Global());
  std::vector<ContentError> errors;
  auto content = ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_NE(content, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  WorldOptions options;
  options.seed = 11;
  // The world gets a raw pointer, so content must outlive it; declared before world, it is
  // destroyed after it.
  options.scenes = content.get();
  options.project = content->project();
  World world(std::move(options));
  ASSERT_TRUE(world.LoadSceneNow("SpawnRoom")) << world.lastLoadErrors().front().ToString();

  // At 16,666,667 ns a step, 180 frames make about three seconds.
  for (int i = 0; i < 180; ++i) world.RunFrame(16'666'667);

  GameObject* crate = world.Find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "the crate has fallen onto the floor";
  ASSERT_NE(game::GameManager::instance(), nullptr);
  EXPECT_TRUE(game::GameManager::instance()->music->isPlaying()) << "the ambient track plays in the hub";
  EXPECT_GT(world.Find("Flame")->GetComponent<ParticleSystem>()->particleCount(), 0);
  Camera* camera = Camera::main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().name(), "MainMenuCamera") << "the main menu looks at the hall";
  EXPECT_NE(world.Find("MainMenu"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "the player waits hidden behind the menu";
}

}  // namespace
