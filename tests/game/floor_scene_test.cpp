/*
 * Checks the shipped floor scenes in two ways: by generating thousands of layouts and by playing
 * one floor through its first fight. ShippedFloor opens the content, builds a world over it and
 * loads the scene, then hands the tests the world and its GameManager. The layout test loads a
 * scene once per case and regenerates within it, while the played test drives the frame loop and
 * reads the results from the doors, the manager and the message board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/floor_fixture.h"
#include "framework/player/local_player.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/player/message_board.h"
#include "game/register_game_types.h"

namespace {

using namespace floortest;
using engine::testing::kFrame60;

// The floors as they ship, loaded from the repository's content.
class ShippedFloor {
public:
  // Types are registered before the content is opened, and the manager is fetched after the scene
  // has loaded. Failures are reported with EXPECT, since ASSERT cannot be used in a constructor,
  // so a test still runs on after one.
  explicit ShippedFloor(const std::string& scene, uint64_t seed = 1) {
    engine::RegisterEngineTypes(TypeRegistry::Global());
    game::RegisterGameTypes(TypeRegistry::Global());
    std::vector<ContentError> errors;
    content_ = ContentLibrary::Open(UC_CONTENT_DIR, errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    WorldOptions options;
    options.seed = seed;
    options.scenes = content_.get();
    options.project = content_->project();
    world = std::make_unique<World>(std::move(options));
    EXPECT_TRUE(world->LoadSceneNow(scene));
    manager = GameManager::instance();
  }
  // Reads the limits from the loaded manager, so the layouts are judged by the scene's own
  // settings. The values are matched by position, each minimum before its maximum; a swapped pair
  // would still compile.
  ShapeBounds bounds() const {
    return {manager->desiredMainPathMinLength,   manager->desiredMainPathMaxLength,
            manager->desiredNumberOfMinBranches, manager->desiredNumberOfMaxBranches,
            manager->desiredMinBranchLength,     manager->desiredMaxBranchLength};
  }

  std::unique_ptr<World> world;
  GameManager* manager = nullptr;

private:
  std::unique_ptr<ContentLibrary> content_;
};

struct ShippedCase {
  const char* scene;
  int floorIndex;
};

// Spaces are removed because GoogleTest does not accept them in test names: "Floor 2" at index 1
// becomes "Floor2AtIndex1".
std::string ShippedCaseName(const ::testing::TestParamInfo<ShippedCase>& info) {
  std::string name = std::string(info.param.scene) + "AtIndex" + std::to_string(info.param.floorIndex);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

class ShippedLayouts : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedLayouts, KeepTheirRulesOverTenThousandSeeds) {
  ShippedFloor floor(GetParam().scene);
  ASSERT_NE(floor.manager, nullptr);
  LayoutReset reset(*floor.world);
  // Set before generating, since the scene alone does not fix the index: "Floor" is tested at both
  // 0 and 11.
  floor.manager->currentFloorIndex = GetParam().floorIndex;
  for (uint64_t seed = 1; seed <= 10000; ++seed) {
    reset();
    // Reseeding each round keeps a layout from depending on how many random numbers earlier rounds
    // drew, so the seed in a failure message identifies it.
    floor.world->random().Seed(seed);
    floor.manager->GenerateDungeon();
    ASSERT_EQ(LayoutProblem(*floor.manager, floor.bounds(), reset), "") << GetParam().scene << ", seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(FloorScenes, ShippedLayouts,
                         ::testing::Values(ShippedCase{"Floor", 0}, ShippedCase{"Floor", 11}, ShippedCase{"Floor 2", 1}),
                         ShippedCaseName);

// The shipped floor played by hand: through a linked door of the starting room into the next
// room, whose fight runs to "ROOM CLEARED" with the doors closing and opening around it.
TEST(FloorScenes, APlayerWalksFromTheStartingRoomIntoAFightAndClearsIt) {
  ShippedFloor floor("Floor", 4);
  World& world = *floor.world;
  for (int i = 0; i < 10; ++i) world.RunFrame(kFrame60);
  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  ASSERT_NE(player, nullptr);
  const RoomPlacement& start = floor.manager->dungeonLayout.front();
  EXPECT_EQ(start.room->name(), "StartingRoom");
  EXPECT_EQ(floor.manager->dungeonMap->currentActiveCell.get(),
            floor.manager->dungeonMap->dungeonCells[static_cast<size_t>(game::CellIndex(start.x, start.y))].get())
      << "the player starts in the starting room, which marks the map";

  SlidingDoor* way = nullptr;
  for (SlidingDoor* door : AllDoors(*start.room)) {
    // A door qualifies if it is active and linked to a destination. With several such doors, the
    // last one found is used.
    if (door->gameObject().activeInHierarchy() && door->teleportDestination) way = door;
  }
  ASSERT_NE(way, nullptr) << "the starting room has a way on";
  ASSERT_EQ(way->currentState, game::DoorStates::Open);
  const Vector3 arrival = way->teleportDestination->position();
  // The point is given in the door's own space, so it lies on the same side of the door whichever
  // way the door faces.
  player->SetPosition(way->transform().TransformPoint({0, 1.02f, -0.75f}));
  for (int i = 0; i < 5; ++i) world.RunFrame(kFrame60);
  EXPECT_LT(math::Distance(player->position(), arrival), 0.5f) << "the door sends the player to its partner's arrival";
  ASSERT_TRUE(floor.manager->inCombat()) << "the room's fight begins";
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(way->currentState, game::DoorStates::Closing);
  // The state still reads Closing after the doors have met, so the position is what shows that
  // they are shut.
  EXPECT_NEAR(math::Distance(way->door1->position(), way->door1InitialPosition), 0, 1e-4f) << "the doors are shut";

  int rounds = 0;
  // Each pass kills the enemies present, then gives the next wave 80 frames to appear. A fight
  // that ends after two passes leaves rounds at 2, because the counter is not touched once combat
  // is over. The cap of 20 turns an endless fight into a failure below instead of a hang.
  while (floor.manager->inCombat() && rounds++ < 20) {
    std::vector<GameObject*> enemies;
    world.FindGameObjectsWithTag("Enemy", enemies);
    for (GameObject* enemy : enemies) {
      auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
      // Skips tagged objects without a damage handler and enemies already dead but still in the
      // world.
      if (health && !health->isDead) health->Damage(1000);
    }
    for (int i = 0; i < 80; ++i) world.RunFrame(kFrame60);
  }
  EXPECT_FALSE(floor.manager->inCombat());
  EXPECT_GE(rounds, 2) << "the room sends at least two waves";
  EXPECT_EQ(floor.manager->messageBoard->messageToShow(), "ROOM CLEARED");
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(way->currentState, game::DoorStates::Open);
}

}  // namespace
