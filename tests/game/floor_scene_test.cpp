#include <gtest/gtest.h>

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "game/floor_fixture.h"
#include "game/register_game_types.h"

namespace {

using namespace floortest;

// The floors as they ship, loaded from the repository's content.
class ShippedFloor {
public:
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

class ShippedLayouts : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedLayouts, KeepTheirRulesOverTenThousandSeeds) {
  ShippedFloor floor(GetParam().scene);
  ASSERT_NE(floor.manager, nullptr);
  LayoutReset reset(*floor.world);
  floor.manager->currentFloorIndex = GetParam().floorIndex;
  for (uint64_t seed = 1; seed <= 10000; ++seed) {
    reset();
    floor.world->random().Seed(seed);
    floor.manager->GenerateDungeon();
    ASSERT_EQ(LayoutProblem(*floor.manager, floor.bounds(), reset), "") << GetParam().scene << ", seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(FloorScenes, ShippedLayouts,
                         ::testing::Values(ShippedCase{"Floor", 0}, ShippedCase{"Floor", 11}, ShippedCase{"Floor 2", 1}));

}  // namespace
