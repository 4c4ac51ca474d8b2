#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/register_engine_types.h"
#include "framework/player/local_player.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/floor_fixture.h"
#include "game/register_game_types.h"

// A room's fight locks the player in, however quick the player: a door closing for a fight leads
// back into its own room, and an entry told after a door sent the player elsewhere starts nothing.

namespace {

using namespace floortest;
using engine::testing::kFrame60;

// A shipped floor scene, loaded afresh with one seed so every load lays out the same floor.
class FreshFloor {
public:
  FreshFloor(std::string scene, uint64_t seed) : scene_(std::move(scene)), seed_(seed) {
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
  }
  bool Load() {
    world->random().Seed(seed_);
    if (!world->LoadSceneNow(scene_)) return false;
    for (int i = 0; i < 10; ++i) world->RunFrame(kFrame60);  // the player is put in and armed
    return GameManager::instance() != nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kFrame60);
  }

  std::unique_ptr<World> world;

private:
  std::string scene_;
  uint64_t seed_;
  std::unique_ptr<ContentLibrary> content_;
};

// A linked door of a placed room, named so it can be found again after a reload.
struct DoorName {
  std::string room;
  std::string side;  // the door's parent, "FrontSide", ...
};

std::vector<DoorName> LinkedDoors(const GameManager& manager) {
  std::vector<DoorName> doors;
  for (const RoomPlacement& placed : manager.dungeonLayout) {
    for (SlidingDoor* door : AllDoors(*placed.room)) {
      if (door->gameObject().activeInHierarchy() && door->teleportDestination) {
        doors.push_back({placed.room->name(), door->transform().parent()->gameObject().name()});
      }
    }
  }
  return doors;
}

SlidingDoor* FindDoor(const GameManager& manager, const DoorName& name) {
  for (const RoomPlacement& placed : manager.dungeonLayout) {
    if (placed.room->name() != name.room) continue;
    for (SlidingDoor* door : AllDoors(*placed.room)) {
      if (door->transform().parent()->gameObject().name() == name.side) return door;
    }
  }
  return nullptr;
}

// The encounter of the room that holds `t`, and the door of that room whose arrival point it is.
const RoomPlacement* RoomHolding(const GameManager& manager, const Transform& t) {
  for (const RoomPlacement& placed : manager.dungeonLayout) {
    if (t.IsChildOf(placed.room->transform())) return &placed;
  }
  return nullptr;
}

bool Inside(const Area& area, Vector3 p) {
  Vector3 lo, hi;
  area.GetComponent<engine::Collider>()->GetBounds(lo, hi);
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y - 1 && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vector3 InTrigger(const SlidingDoor& door) { return door.transform().TransformPoint({0, 1.02f, -0.75f}); }

struct FloorCase {
  const char* scene;
  uint64_t seed;
};

class DoorsAsARoomLocks : public ::testing::TestWithParam<FloorCase> {};

// Through every linked door of the floor into the room beyond, and at once back out through the
// door behind, on the frame the fight begins and again while the panels close: the player stays in
// the room that fights, and that fight runs to its end.
TEST_P(DoorsAsARoomLocks, TheFastestPlayerCannotSlipBackOutAndEveryFightEnds) {
  FreshFloor floor(GetParam().scene, GetParam().seed);
  ASSERT_TRUE(floor.Load());
  const std::vector<DoorName> doors = LinkedDoors(*GameManager::instance());
  ASSERT_GE(doors.size(), 4u) << "a floor of several rooms";
  int locked = 0;
  for (const DoorName& name : doors) {
    SCOPED_TRACE(name.room + "/" + name.side);
    ASSERT_TRUE(floor.Load());
    GameManager& manager = *GameManager::instance();
    fw::LocalPlayer* player = fw::LocalPlayer::Of(*floor.world);
    ASSERT_NE(player, nullptr);
    SlidingDoor* way = FindDoor(manager, name);
    ASSERT_TRUE(way && way->teleportDestination) << "the same seed lays out the same floor";
    const RoomPlacement* beyond = RoomHolding(manager, *way->teleportDestination);
    ASSERT_NE(beyond, nullptr);
    Area* fight = beyond->room->GetComponentInChildren<Area>();
    ASSERT_NE(fight, nullptr);
    SlidingDoor* behind = nullptr;
    for (SlidingDoor* door : AllDoors(*beyond->room)) {
      if (door->teleportArrival.get() == way->teleportDestination.get()) behind = door;
    }
    ASSERT_NE(behind, nullptr) << "the partner door";

    player->SetPosition(InTrigger(*way));
    floor.Frames(3);
    if (fight->isStartingRoom) {
      EXPECT_FALSE(manager.inCombat()) << "the starting room never fights";
      continue;
    }
    ASSERT_TRUE(manager.inCombat()) << "the fight begins as the player arrives";
    ASSERT_TRUE(Inside(*fight, player->position())) << "with the player in its room";
    ++locked;

    // Straight back into the door behind: as the fight begins, and with the panels half-way.
    for (int frames : {0, 12}) {
      floor.Frames(frames);
      player->SetPosition(InTrigger(*behind));
      floor.Frames(3);
      EXPECT_TRUE(Inside(*fight, player->position())) << frames << " frames into the fight, the player is still in it";
      EXPECT_LT(math::Distance(player->position(), behind->teleportArrival->position()), 0.5f)
          << "put back at the door's own arrival point";
      EXPECT_TRUE(manager.inCombat());
    }

    int rounds = 0;
    while (manager.inCombat() && rounds++ < 40) {
      std::vector<GameObject*> enemies;
      floor.world->FindGameObjectsWithTag("Enemy", enemies);
      for (GameObject* enemy : enemies) {
        auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
        if (health && !health->isDead) health->Damage(1e6f);
      }
      floor.Frames(80);
    }
    EXPECT_FALSE(manager.inCombat()) << "the fight the player was kept in ends";
    EXPECT_TRUE(fight->cleared());
    floor.Frames(60);
    // Cleared, the door behind leads on again.
    player->SetPosition(InTrigger(*behind));
    floor.Frames(3);
    EXPECT_LT(math::Distance(player->position(), behind->teleportDestination->position()), 0.5f);
  }
  EXPECT_GE(locked, 3) << "most doors lead into a room that fights";
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, DoorsAsARoomLocks,
                         ::testing::Values(FloorCase{"Floor", 3}, FloorCase{"Floor 2", 5}),
                         [](const ::testing::TestParamInfo<FloorCase>& case_info) {
                           return std::string(case_info.param.scene[5] ? "Floor2" : "Floor") + "Seed" +
                                  std::to_string(case_info.param.seed);
                         });

// Entries are told after the physics step. One told for a player whom a door has already sent
// elsewhere in that step starts no fight in a room the player is not in; told while the player
// stands in the room, it does.
TEST(DoorsAsARoomLocks, AnEntryToldAfterTheBodyLeftStartsNoFight) {
  FreshFloor floor("Floor", 3);
  ASSERT_TRUE(floor.Load());
  GameManager& manager = *GameManager::instance();
  fw::LocalPlayer* player = fw::LocalPlayer::Of(*floor.world);
  ASSERT_NE(player, nullptr);
  auto* body = player->gameObject().GetComponent<engine::Collider>();
  ASSERT_NE(body, nullptr);
  Area* fight = nullptr;
  for (const RoomPlacement& placed : manager.dungeonLayout) {
    Area* area = placed.room->GetComponentInChildren<Area>();
    if (area && !area->isStartingRoom && !fight) fight = area;
  }
  ASSERT_NE(fight, nullptr);
  ASSERT_FALSE(Inside(*fight, player->position())) << "the player starts in the starting room";

  fight->OnTriggerEnter(*body);
  EXPECT_FALSE(fight->enteredOnce);
  EXPECT_FALSE(manager.inCombat()) << "no door closes on a room the player is not in";

  player->SetPosition(fight->transform().position());
  floor.Frames(1);
  EXPECT_TRUE(fight->enteredOnce) << "walking in starts it";
  EXPECT_TRUE(manager.inCombat());
}

}  // namespace
