/*
 * Checks how GameManager lays out a dungeon floor: a main path from a starting room to a final
 * room, side branches, and doors linked in pairs. Two tests script every random draw and compare
 * the result with a layout worked out by hand. The others seed the world's generator and check
 * rules over many seeds, some of them logging the range of each draw to see which steps the
 * builder took. A fixture is reused between seeds, so LayoutReset has to run before each
 * GenerateDungeon, and LayoutProblem returns an empty text when the finished layout keeps the
 * rules.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/floor_fixture.h"

namespace {

using namespace floortest;

// A draw the builder asked for: its range and the value given.
struct Draw {
  int min;
  int maxExclusive;
  int value;
};

// Gives the builder the scripted values in order, checking that each is asked for over the range
// the algorithm names at that point. An empty range gives its lower bound and takes no value, as
// the engine's own source does.
class ScriptedDraws {
public:
  explicit ScriptedDraws(std::vector<Draw> script) : script_(std::move(script)) {}
  // Checking the range as well as handing out the value ties each number to one step of the
  // algorithm. If the builder takes a step too many or too few, the mismatch shows at that draw
  // and not only in the final layout.
  int operator()(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    if (next_ >= script_.size()) {
      ADD_FAILURE() << "draw " << next_ << " over [" << min << ", " << maxExclusive << ") was not scripted";
      // The lower bound is a valid answer to any range that is not empty, so the build can run on
      // and report further differences.
      return min;
    }
    const Draw& d = script_[next_++];
    // The index has already moved on, so the messages subtract 1 to name the draw that was just
    // checked.
    EXPECT_EQ(min, d.min) << "draw " << next_ - 1 << " is asked over another range";
    EXPECT_EQ(maxExclusive, d.maxExclusive) << "draw " << next_ - 1 << " is asked over another range";
    return d.value;
  }
  // Comparing this with the script's length catches a builder that stops early, which the checks
  // inside the call cannot see.
  size_t used() const { return next_; }

private:
  std::vector<Draw> script_;
  size_t next_ = 0;
};

std::vector<std::pair<std::string, int>> Cells(const GameManager& manager) {
  std::vector<std::pair<std::string, int>> out;
  // A cell is packed into one number, x * 10 + y, so (1, 3) becomes 13 and (0, 4) becomes 4.
  // Coordinates run from 0 to 4, so no two cells share a number.
  for (const RoomPlacement& p : manager.dungeonLayout) out.emplace_back(p.room ? p.room->name() : "(none)", p.x * 10 + p.y);
  return out;
}

SlidingDoor* Door(World& world, const std::string& room, DoorPosition side) {
  GameObject* object = nullptr;
  world.VisitObjects([&](GameObject& o) {
    if (o.name() == room) object = &o;
    // The visit goes on while this is true, so it ends at the first object with the room's name.
    return object == nullptr;
  });
  if (!object) return nullptr;
  for (SlidingDoor* door : AllDoors(*object)) {
    if (door->doorPosition == side) return door;  // switched off or not
  }
  return nullptr;
}

TEST(DungeonBuilder, ScriptedDrawsGiveTheLayoutTheAlgorithmGivesByHand) {
  FloorPlan plan;
  plan.ordinaryRooms = 3;
  plan.finalRooms = 2;
  // The bounds are three pairs: main path length, number of branches and branch length. The script
  // shows that the first maximum is included, as 2 and 3 are drawn over [2, 4), while the other
  // two are not: 1 and 2 become [1, 2).
  plan.bounds = {2, 3, 1, 2, 2, 3};
  CodeFloor floor(plan);
  LayoutReset reset(floor.world);
  reset();
  // Directions are drawn from a list that starts as x - 1, y + 1, x + 1, y - 1 and loses each one
  // that fails. From (0, 4), index 0 of four is x - 1, index 0 of the remaining three is y + 1,
  // and index 1 of the last two is y - 1. Rooms leave the pool in the same way, so its range
  // shrinks from 4 to 1.
  ScriptedDraws draws({
      {0, 2, 1},  // the final room: Final1; Final0 joins the pool after Room0..Room2
      {0, 5, 0},  // start x
      {0, 5, 4},  // start y: a corner
      {2, 4, 3},  // main path of three rooms
      {0, 4, 0}, {0, 3, 0}, {0, 2, 1},  // x - 1 and y + 1 leave the grid; y - 1 is free
      {0, 4, 2},                        // pool index: Room2 at (0, 3)
      {0, 4, 2}, {0, 3, 0},             // x + 1: Room0 at (1, 3)
      {0, 4, 3}, {0, 2, 1},             // y - 1, the last step: Final1 at (1, 2); pool entry 1 (Final0) is dropped
      {1, 2, 1},                        // one branch
      {2, 3, 2},                        // of length two
      {0, 3, 0},                        // from the starting room
      {0, 4, 2}, {0, 1, 0},             // x + 1: Room1 at (1, 4); the pool is then empty
  });
  // std::function would otherwise store a copy, and used() on the local object would stay at 0.
  floor.manager->scriptedDungeonDraws = std::ref(draws);
  floor.manager->GenerateDungeon();

  EXPECT_EQ(draws.used(), 17u) << "every scripted draw is used, in order";
  const std::vector<std::pair<std::string, int>> expected = {
      {"StartingRoom", 4}, {"Room2", 3}, {"Room0", 13}, {"Final1", 12}, {"Room1", 14}};
  EXPECT_EQ(Cells(*floor.manager), expected);
  // Two doors are linked when the destination of one is the arrival point of the other. Left faces
  // y - 1, so the start at (0, 4) leads to Room2 at (0, 3). Front faces x - 1, so Room1 at (1, 4)
  // leads back to the start.
  EXPECT_EQ(Door(floor.world, "StartingRoom", DoorPosition::Left)->teleportDestination,
            Door(floor.world, "Room2", DoorPosition::Right)->teleportArrival);
  EXPECT_EQ(Door(floor.world, "Room1", DoorPosition::Front)->teleportDestination,
            Door(floor.world, "StartingRoom", DoorPosition::Back)->teleportArrival);
  // Back faces x + 1, which for Room0 at (1, 3) is the empty cell (2, 3), so the door gives way to
  // its blocking wall.
  EXPECT_FALSE(Door(floor.world, "Room0", DoorPosition::Back)->gameObject().activeSelf()) << "an unlinked door is switched off";
  EXPECT_TRUE(Door(floor.world, "Room0", DoorPosition::Back)->BlockingWall->activeSelf());
  EXPECT_EQ(LayoutProblem(*floor.manager, plan.bounds, reset), "");
  Area* finalArea = game::EncounterOf(*floor.world.Find("FinalRooms/Final1"));
  EXPECT_TRUE(finalArea->portal) << "the final room holds the portal";
  EXPECT_FALSE(game::EncounterOf(*floor.world.Find("FinalRooms/Final0"))->roomPlacement) << "the dropped final candidate is never placed";
}

TEST(DungeonBuilder, ATrappedMainPathEndsWithTheFinalRoomInPlaceOfTheRoomPlacedLast) {
  FloorPlan plan;
  plan.ordinaryRooms = 5;
  // With both branch bounds at 0 the range is empty. It takes no value from the script, which
  // therefore ends with the main path.
  plan.bounds = {4, 4, 0, 0, 1, 1};
  CodeFloor floor(plan);
  LayoutReset reset(floor.world);
  reset();
  // From (0, 0) the steps x - 1 and y - 1 leave the grid, y + 1 is the start at (0, 1) and x + 1
  // is Room1 at (1, 0). The fourth step, meant for the final room, has nowhere to go.
  ScriptedDraws draws({
      {0, 2, 0},                                    // Final0
      {0, 5, 0}, {0, 5, 1},                         // start at (0, 1)
      {4, 5, 4},                                    // four rooms
      {0, 4, 2}, {0, 6, 0},                         // x + 1: Room0 at (1, 1)
      {0, 4, 3}, {0, 5, 0},                         // y - 1: Room1 at (1, 0)
      {0, 4, 0}, {0, 4, 0},                         // x - 1: Room2 at (0, 0), a pocket
      {0, 4, 0}, {0, 3, 0}, {0, 2, 0}, {0, 1, 0},   // every way out of (0, 0) fails
  });
  floor.manager->scriptedDungeonDraws = std::ref(draws);
  floor.manager->GenerateDungeon();

  EXPECT_EQ(draws.used(), 14u);
  const std::vector<std::pair<std::string, int>> expected = {{"StartingRoom", 1}, {"Room0", 11}, {"Room1", 10}, {"Final0", 0}};
  EXPECT_EQ(Cells(*floor.manager), expected) << "the final room takes the dropped room's cell";
  EXPECT_EQ(Door(floor.world, "Room1", DoorPosition::Front)->teleportDestination,
            Door(floor.world, "Final0", DoorPosition::Back)->teleportArrival)
      << "the door that led to the dropped room leads to the final room";
  // Room2 was reached from Room1 by a step to x - 1, so its Back door held the link that must be
  // cleared when Final0 takes the cell.
  EXPECT_FALSE(Door(floor.world, "Room2", DoorPosition::Back)->teleportDestination) << "the dropped room is unlinked";
  EXPECT_FALSE(game::EncounterOf(*floor.world.Find("Rooms/Room2"))->roomPlacement);
  EXPECT_EQ(LayoutProblem(*floor.manager, plan.bounds, reset), "");
}

// Seeded builds of fixtures of every shape: the layout's rules hold for each.
struct SeedCase {
  const char* what;
  FloorPlan plan;
  int floorIndex;
};

FloorPlan Wide() {
  FloorPlan plan;
  // The grid has 5 * 5 = 25 cells, so 26 ordinary rooms ensure that space runs out before the pool
  // does.
  plan.ordinaryRooms = 26;
  plan.bounds = {1, 12, 0, 8, 0, 6};
  return plan;
}

FloorPlan Tight() {
  FloorPlan plan;
  // A path of six steps places five ordinary rooms, and the last step drops one more pool entry
  // for the final room: 5 + 1 = 6. With a single final room, no losing candidate joins the pool to
  // enlarge it.
  plan.ordinaryRooms = 6;
  plan.finalRooms = 1;
  plan.bounds = {6, 6, 2, 2, 2, 3};
  return plan;
}

std::string SeedCaseName(const ::testing::TestParamInfo<SeedCase>& info) {
  // The names are matched by position to the values in INSTANTIATE_TEST_SUITE_P below, so both
  // lists must keep the same order and length.
  const char* names[] = {"Ordinary", "Boss", "FillsTheGrid", "TightPool"};
  return names[info.index];
}

class SeededLayouts : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeededLayouts, KeepTheirRulesOverTenThousandSeeds) {
  const SeedCase& c = GetParam();
  CodeFloor floor(c.plan);
  LayoutReset reset(floor.world);
  floor.manager->currentFloorIndex = c.floorIndex;
  for (uint64_t seed = 1; seed <= 10000; ++seed) {
    // All seeds share one floor, so what the previous layout placed and linked has to be undone
    // first.
    reset();
    floor.world.random().Seed(seed);
    floor.manager->GenerateDungeon();
    const std::string problem = LayoutProblem(*floor.manager, c.plan.bounds, reset);
    // ASSERT stops at the first bad seed, and seeding just before the build means that this seed
    // alone reproduces the layout.
    ASSERT_EQ(problem, "") << c.what << ", seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(DungeonBuilder, SeededLayouts,
                         ::testing::Values(SeedCase{"an ordinary floor", FloorPlan{}, 0},
                                           SeedCase{"a boss floor", FloorPlan{}, 5},
                                           SeedCase{"a floor that fills the grid and traps itself", Wide(), 1},
                                           SeedCase{"a floor whose pool just suffices", Tight(), 11}),
                         SeedCaseName);

// Records each draw's range and gives the world's own value.
struct RecordedDraws {
  // Both members are pointers because std::function keeps a copy of this object, and the copy must
  // still write to the caller's log.
  World* world;
  std::vector<Draw>* log;
  int operator()(int min, int maxExclusive) {
    const int v = world->random().Range(min, maxExclusive);
    log->push_back({min, maxExclusive, v});
    return v;
  }
};

TEST(DungeonBuilder, BranchBoundsGiveTheirNumberOfAttempts) {
  struct Case {
    int min, max, attempts;
  };
  // Equal bounds give that many; a maximum one above the minimum gives the minimum too.
  for (const Case& c : {Case{2, 2, 2}, Case{2, 3, 2}, Case{0, 0, 0}, Case{3, 4, 3}}) {
    FloorPlan plan;
    plan.ordinaryRooms = 20;
    // Branch lengths use the range [1, 3) because no other draw here has it: the path is drawn
    // over [7, 8), the branch counts start at 0, 2 or 3, and direction and pool draws start at 0.
    // Counting that range therefore counts attempts.
    plan.bounds = {7, 7, c.min, c.max, 1, 3};
    CodeFloor floor(plan);
    LayoutReset reset(floor.world);
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      reset();
      floor.world.random().Seed(seed);
      std::vector<Draw> log;
      floor.manager->scriptedDungeonDraws = RecordedDraws{&floor.world, &log};
      floor.manager->GenerateDungeon();
      int lengthDraws = 0;
      for (const Draw& d : log) lengthDraws += d.min == 1 && d.maxExclusive == 3 ? 1 : 0;
      // One length is drawn per attempt (the main path leaves enough candidates for every attempt).
      ASSERT_EQ(lengthDraws, c.attempts) << "branches " << c.min << ".." << c.max << ", seed " << seed;
    }
  }
}

TEST(DungeonBuilder, ABranchLengthBelowOneUsesUpEveryCandidate) {
  FloorPlan plan;
  plan.ordinaryRooms = 10;
  // The length range [0, 1) can only give 0, so no attempt places a room. The path of three steps
  // leaves three candidates, the start and two path rooms, since the final room is not one.
  plan.bounds = {3, 3, 3, 3, 0, 1};
  CodeFloor floor(plan);
  LayoutReset reset(floor.world);
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    reset();
    floor.world.random().Seed(seed);
    std::vector<Draw> log;
    floor.manager->scriptedDungeonDraws = RecordedDraws{&floor.world, &log};
    floor.manager->GenerateDungeon();
    ASSERT_EQ(floor.manager->dungeonLayout.size(), 4u) << "the main path alone";
    // After the branch count: one length (0), then one candidate draw for each of the three candidates.
    ASSERT_GE(log.size(), 4u);
    // The candidate list shrinks from 3 to 1 at the very end of the log, so the remaining branches
    // draw nothing once it is empty.
    const std::vector<int> tail = {log[log.size() - 3].maxExclusive, log[log.size() - 2].maxExclusive, log.back().maxExclusive};
    EXPECT_EQ(tail, (std::vector<int>{3, 2, 1})) << "every candidate is tried once, seed " << seed;
    EXPECT_EQ(log[log.size() - 4].maxExclusive, 1) << "a single length serves every attempt of the branch";
  }
}

TEST(DungeonBuilder, AMainPathOfOneRoomPutsTheFinalRoomBesideTheStart) {
  FloorPlan plan;
  plan.bounds = {1, 1, 1, 1, 1, 2};
  CodeFloor floor(plan);
  LayoutReset reset(floor.world);
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    reset();
    floor.world.random().Seed(seed);
    floor.manager->GenerateDungeon();
    const auto& layout = floor.manager->dungeonLayout;
    ASSERT_EQ(layout.size(), 3u) << "start, final room and a one-room branch from the start, seed " << seed;
    EXPECT_EQ(layout[1].room->transform().parent()->gameObject().name(), "FinalRooms");
    // A sum of 1 over the two axes means that the cells share a side.
    EXPECT_EQ(std::abs(layout[2].x - layout[0].x) + std::abs(layout[2].y - layout[0].y), 1)
        << "the starting room is the only branch candidate";
    ASSERT_EQ(LayoutProblem(*floor.manager, plan.bounds, reset), "") << "seed " << seed;
  }
}

TEST(DungeonBuilder, BrokenFloorsBuildWithoutCrashingAndWithoutOneWayLinks) {
  struct Case {
    const char* what;
    FloorPlan plan;
  };
  FloorPlan noStart;
  noStart.startingRoom = false;
  FloorPlan noPortal;
  noPortal.portal = false;
  noPortal.map = false;
  FloorPlan fewRooms;
  // One ordinary room cannot fill a path of four to six steps, so the pool runs dry on the way.
  fewRooms.ordinaryRooms = 1;
  fewRooms.finalRooms = 1;
  fewRooms.bounds = {4, 6, 1, 3, 1, 3};
  FloorPlan noFinals;
  noFinals.finalRooms = 0;
  FloorPlan doorless;
  doorless.roomWithoutRightDoor = "Room0";
  for (const Case& c : {Case{"no starting room", noStart}, Case{"no portal or map", noPortal},
                        Case{"too few rooms", fewRooms}, Case{"no final rooms", noFinals},
                        Case{"a room without its Right door", doorless}}) {
    CodeFloor floor(c.plan);
    LayoutReset reset(floor.world);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      reset();
      floor.world.random().Seed(seed);
      floor.manager->GenerateDungeon();
      for (const RoomPlacement& p : floor.manager->dungeonLayout) {
        if (!p.room) continue;
        for (SlidingDoor* door : AllDoors(*p.room)) {
          if (!door->teleportDestination) continue;
          // A link counts as two-way when the door that owns this destination as its arrival point
          // leads back to this door's own arrival point.
          bool back = false;
          floor.world.VisitObjects([&](GameObject& o) {
            auto* other = o.GetComponent<SlidingDoor>();
            if (other && other->teleportArrival == door->teleportDestination) back = other->teleportDestination == door->teleportArrival;
            return true;
          });
          ASSERT_TRUE(back) << c.what << ": a one-way link, seed " << seed;
        }
      }
    }
  }
  // This case is built once, apart from the loop above, because it needs a boss floor index and
  // checks only that a layout exists.
  FloorPlan missingBoss;
  missingBoss.bossRooms = 1;
  CodeFloor floor(missingBoss);
  floor.manager->currentFloorIndex = 11;
  floor.manager->GenerateDungeon();
  EXPECT_GE(floor.manager->dungeonLayout.size(), 1u) << "a boss floor without its boss room still lays out its rooms";
}

}  // namespace
