/*
 * Plays room encounters in a small simulated world: a test builds a Room, adds enemy groups, wakes
 * it, then moves the player into the trigger volume and checks the game manager, message, portal
 * and map. Waves are drawn when the encounter is enabled, so the wave bounds, groups and random
 * seed have to be set before Wake, while the fight itself waits for the player to enter. An upper
 * bound that lies above its lower bound is exclusive, so a group given 2 and 3 puts out two
 * enemies.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/dungeon/dungeon_map.h"
#include "game/encounters/area.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;
using game::Area;
using game::EnemyDamageHandler;
using game::EnemyForSpawn;
using game::EnemyGroupForSpawn;

// A room's encounter at the origin: a 10 m trigger volume, spawn points around it, a portal that
// waits to be switched on.
struct Room {
  // Leaves the world's build open on return, so the caller can still set bounds and add groups
  // before Wake closes it and the Area draws its waves. The points lie at x -3 to 2 and z 3 from
  // the root, inside the 10 by 10 m footprint of the trigger.
  Room(RoomWorld& w, const std::string& name = "Room", Vector3 at = {0, 0, 0}) {
    root = w.world.CreateObject(name);
    root->transform().SetPosition(at);
    for (int i = 0; i < 6; ++i) {
      GameObject* p = w.world.CreateObject("Point" + std::to_string(i), &root->transform());
      p->transform().SetLocalPosition({-3.0f + static_cast<float>(i), 0, 3});
      points.emplace_back(&p->transform());
    }
    portal = w.world.CreateObject("Portal", &root->transform());
    // Starts switched off, so finding it active later shows that clearing the room turned it on.
    portal->SetActive(false);
    encounter = w.world.CreateObject("Encounter", &root->transform());
    // Raised by half the volume's height of 4, so the trigger spans y 0 to 4 above the root.
    encounter->transform().SetLocalPosition({0, 2, 0});
    w.world.BeginBuild();
    auto* volume = encounter->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {10, 4, 10};
    area = encounter->AddComponent<Area>();
    area->portal = portal;
  }
  // Wakes the encounter: its waves are drawn now.
  void Wake(RoomWorld& w) {
    // Ends the build that the constructor began, so call this once per Room and after its groups
    // are in place.
    w.world.EndBuild();
    w.world.Wake(*encounter);
  }
  // Adds a group that may use `count` points starting at `firstPoint`. The sum of the two must not
  // exceed 6, the number of points the constructor made. Overlapping runs are allowed and let two
  // groups draw on the same points.
  EnemyGroupForSpawn& Group(std::vector<EnemyForSpawn> enemies, int lo, int hi, size_t firstPoint = 0, size_t count = 6) {
    EnemyGroupForSpawn g;
    g.enemies = std::move(enemies);
    g.minimumEnemiesToSpawn = lo;
    g.maximumEnemiesToSpawn = hi;
    for (size_t i = firstPoint; i < firstPoint + count; ++i) g.spawnPoints.push_back(points[i]);
    area->enemyGroupsForSpawn.push_back(std::move(g));
    return area->enemyGroupsForSpawn.back();
  }
  GameObject* root;
  GameObject* encounter;
  GameObject* portal;
  Area* area;
  std::vector<Ref<Transform>> points;
};

// The enemies of that name still alive (corpses lie about for three seconds).
std::vector<GameObject*> Alive(RoomWorld& w, const std::string& name) {
  std::vector<GameObject*> alive;
  for (GameObject* o : w.Named(name)) {
    // The handler is dereferenced without a null test, so `name` must belong to objects that carry
    // an EnemyDamageHandler.
    if (!o->GetComponent<EnemyDamageHandler>()->isDead) alive.push_back(o);
  }
  return alive;
}

// Moves the player in one jump, then runs two frames so that the trigger can notice the change.
// The default spot is inside a room at the origin; a spot outside the volume makes the player
// leave instead.
void Enter(RoomWorld& w, fwtest::PlayerParts& player, Vector3 at = {0, 1.02f, 0}) {
  player.player->SetPosition(at);
  w.Frames(2);
}

// Follows one fight through three waves of two enemies, then comes back to the cleared room. The
// player starts at z -20, well outside the volume, which reaches only to z -5.
TEST(Area, ARoomFightRunsFromEntryToRoomClearedWithItsWavesInOrder) {
  RoomWorld w;
  Templates templates;
  fwtest::PlayerParts player = w.AddPlayer({0, 0, -20});
  Room room(w);
  room.area->minimumWaves = room.area->maximumWaves = 3;
  room.Group({{templates.Enemy("Grunt"), 1}}, 2, 3);
  room.Wake(w);
  ASSERT_EQ(room.area->enemyWaves.size(), 3u);
  // Bounds of 2 and 3 give two enemies a wave, so three waves make 6.
  EXPECT_EQ(room.area->totalEnemiesInRoom, 6);
  w.Frames(2);
  EXPECT_FALSE(w.manager->inCombat());

  Enter(w, player);
  EXPECT_TRUE(w.manager->inCombat()) << "entering locks the doors";
  EXPECT_TRUE(room.area->enteredOnce);
  EXPECT_EQ(w.manager->currentArea.get(), room.area);
  EXPECT_TRUE(w.enemyCounter->activeSelf());
  for (int wave = 0; wave < 3; ++wave) {
    std::vector<GameObject*> grunts = Alive(w, "Grunt");
    ASSERT_EQ(grunts.size(), 2u) << "wave " << wave << " is out";
    // Holds the distinct points that have an enemy on them. Two enemies on the same point would
    // leave one entry, and an enemy away from the points would add none.
    std::set<const Transform*> at;
    for (GameObject* g : grunts) {
      EXPECT_EQ(g->GetComponent<EnemyDamageHandler>()->enemyGroup.wave, wave) << "waves come in order";
      for (const Ref<Transform>& p : room.points) {
        if (math::Distance(p->position(), g->transform().position()) < 1e-4f) at.insert(p.get());
      }
    }
    EXPECT_EQ(at.size(), 2u) << "each enemy of a group stands on a spawn point of its own";
    // One dies an ordinary death, the other bursts.
    grunts[0]->GetComponent<EnemyDamageHandler>()->Damage(10);
    // Both deaths are counted inside Damage, as no frame runs before the next check. Six enemies
    // less two per wave leaves 4, 2 and then 0.
    grunts[1]->GetComponent<EnemyDamageHandler>()->Damage(100);
    EXPECT_EQ(room.area->enemiesLeftInRoom, 4 - 2 * wave);
    // The last wave is left out because no wait follows it: the room has to be clear at once, with
    // no further frame run.
    if (wave < 2) {
      // Half a second in, the next wave is still pending, so combat must hold and no message may
      // show. The 0.6 below brings the wait to 1.1 seconds, just past the one-second delay.
      w.Seconds(0.5f);
      EXPECT_TRUE(w.manager->inCombat());
      EXPECT_TRUE(w.messages->messageToShow().empty());
      w.Seconds(0.6f);  // the next wave a second after the last death
    }
  }
  EXPECT_FALSE(w.manager->inCombat()) << "the last wave's death clears the room";
  EXPECT_EQ(w.messages->messageToShow(), "ROOM CLEARED");
  EXPECT_TRUE(room.portal->activeSelf());
  EXPECT_FALSE(w.enemyCounter->activeSelf());
  EXPECT_EQ(w.manager->numOfRoomsCleared, 1);
  // The total stays at 6 while the count of those left falls to 0, so their difference is the
  // number killed.
  EXPECT_EQ(room.area->totalEnemiesInRoom - room.area->enemiesLeftInRoom, 6) << "the number killed";

  // Stepping out first is what makes the second call a new entry into the trigger. The two seconds
  // after it outlast the delay between waves, so a late wave would show up.
  Enter(w, player, {0, 1.02f, -20});
  Enter(w, player);
  w.Seconds(2);
  EXPECT_FALSE(w.manager->inCombat()) << "a cleared room does not fight again";
  EXPECT_TRUE(Alive(w, "Grunt").empty());
}

// Checks the wave bounds over eight seeds, then the enemy weights by counting a large sample.
TEST(Area, WavesAreDrawnWithinTheirBoundsAndByWeight) {
  struct Case {
    const char* what;
    int minimumWaves, maximumWaves, waves;
  };
  for (const Case& c : {Case{"1 to 2 gives one", 1, 2, 1}, Case{"equal bounds give that value", 4, 4, 4}}) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      RoomWorld w;
      // Seeding has to come before Wake, which uses up the random draws for the waves.
      w.world.random().Seed(seed);
      Templates templates;
      Room room(w);
      room.area->minimumWaves = c.minimumWaves;
      room.area->maximumWaves = c.maximumWaves;
      room.Group({{templates.Enemy("A"), 1}}, 1, 2);
      room.Wake(w);
      ASSERT_EQ(room.area->enemyWaves.size(), static_cast<size_t>(c.waves)) << c.what;
    }
  }

  // The first kind wins for its weight + 1 values of the draw, the last for its weight - 1.
  RoomWorld w;
  Templates templates;
  Room room(w);
  // A hundred waves give a sample large enough to compare shares. The weighted group adds five
  // enemies to a wave it is in, so it can supply at most 500.
  room.area->minimumWaves = room.area->maximumWaves = 100;
  GameObject* first = templates.Enemy("First");
  GameObject* middle = templates.Enemy("Middle");
  GameObject* last = templates.Enemy("Last");
  room.Group({{first, 3}, {middle, 2}, {last, 5}}, 5, 6);
  EnemyGroupForSpawn& even = room.Group({{templates.Enemy("Even1"), 1}, {templates.Enemy("Even2"), 1}}, 1, 2);
  (void)even;
  room.Wake(w);
  std::map<std::string, int> chosen;
  int total = 0;
  for (const game::EnemyWave& wave : room.area->enemyWaves) {
    for (const game::SpawnedEnemy& e : wave.enemiesToSpawn) {
      ++chosen[e.enemy->name()];
      // Only the group of three counts towards the total; including the Even enemies would lower
      // the three shares.
      if (e.enemy->name() == "First" || e.enemy->name() == "Middle" || e.enemy->name() == "Last") ++total;
    }
  }
  ASSERT_GT(total, 300);
  // The weights 3, 2 and 5 add up to 10. The first kind takes 3 + 1 = 4 of the ten values, the
  // middle one 2 and the last 5 - 1 = 4, which gives 0.4, 0.2 and 0.4. With weights 1 and 1 the
  // first takes 2 of 2 and leaves none.
  EXPECT_NEAR(static_cast<double>(chosen["First"]) / total, 0.4, 0.06);
  EXPECT_NEAR(static_cast<double>(chosen["Middle"]) / total, 0.2, 0.06);
  EXPECT_NEAR(static_cast<double>(chosen["Last"]) / total, 0.4, 0.06);
  EXPECT_GT(chosen["Even1"], 0);
  EXPECT_EQ(chosen["Even2"], 0) << "with weights 1 and 1 the second is never chosen";
}

// Checks how points are handed out within a wave, then what a second enable does to the waves and
// sums already there.
TEST(Area, GroupsKeepTheirOwnPointsAndEnablingAgainAddsAFurtherSetOfWaves) {
  RoomWorld w;
  Templates templates;
  Room room(w);
  room.area->minimumWaves = room.area->maximumWaves = 40;
  // Both groups draw on the same three points; each wants more enemies than it has points.
  room.Group({{templates.Enemy("A"), 1}}, 5, 6, 0, 3);
  room.Group({{templates.Enemy("B"), 1}}, 5, 6, 0, 3);
  room.Wake(w);
  bool shared = false;
  for (const game::EnemyWave& wave : room.area->enemyWaves) {
    // Made afresh for each wave, because a point may be used again in a later one. Within a wave
    // the points are kept apart by kind, so that A and B can stand on the same point without
    // failing the check.
    std::map<std::string, std::set<const Transform*>> points;
    std::map<std::string, int> count;
    for (const game::SpawnedEnemy& e : wave.enemiesToSpawn) {
      points[e.enemy->name()].insert(e.spawnPosition.get());
      ++count[e.enemy->name()];
    }
    for (const auto& [kind, n] : count) {
      // A set drops repeats, so it matches the count only if no two enemies of the kind took the
      // same point. Each group asks for five but has three points, hence the limit of 3 below.
      EXPECT_EQ(points[kind].size(), static_cast<size_t>(n)) << "one point per enemy within a group";
      EXPECT_LE(n, 3) << "a group out of free points adds no more enemies";
    }
    // A kind gets an entry only when the wave holds one of its enemies, so two entries mean both
    // groups took part.
    shared = shared || (count.size() == 2);
  }
  EXPECT_TRUE(shared) << "some waves take both groups, which may share points";

  // Both values are read before the encounter is switched off and on, since enabling it changes
  // them.
  const int total = room.area->totalEnemiesInRoom;
  const int weights = room.area->enemyGroupsForSpawn[0].sumOfWeights;
  room.encounter->SetActive(false);
  room.encounter->SetActive(true);
  EXPECT_EQ(room.area->enemyWaves.size(), 80u) << "a second enable appends its own waves";
  // The second enable counts the first 40 waves again along with its own 40. If the first set
  // holds T enemies and the second U, the total becomes T + (T + U), which is more than 2 * T.
  EXPECT_GT(room.area->totalEnemiesInRoom, 2 * total) << "and counts every wave again";
  EXPECT_EQ(room.area->enemyGroupsForSpawn[0].sumOfWeights, 2 * weights);
}

// Covers two ways to have no enemies: a group but zero waves to put it in, and two waves but no
// group to fill them.
TEST(Area, ARoomWithNothingToFightIsClearedAsItIsEntered) {
  struct Case {
    const char* what;
    int waves;
    bool withGroup;
  };
  for (const Case& c : {Case{"no wave at all", 0, true}, Case{"waves without enemies", 2, false}}) {
    RoomWorld w;
    Templates templates;
    fwtest::PlayerParts player = w.AddPlayer({0, 0, -20});
    Room room(w);
    room.area->minimumWaves = room.area->maximumWaves = c.waves;
    if (c.withGroup) room.Group({{templates.Enemy("A"), 1}}, 1, 2);
    room.Wake(w);
    Enter(w, player);
    // Combat may start for a moment on entry, so the checks wait three seconds, long enough for
    // empty waves to run out.
    w.Seconds(3);
    EXPECT_FALSE(w.manager->inCombat()) << c.what << ": the floor never locks for good";
    EXPECT_EQ(w.messages->messageToShow(), "ROOM CLEARED") << c.what;
    EXPECT_TRUE(room.portal->activeSelf()) << c.what;
  }
}

// The dungeon map as encounters mark it: the room entered turns current, the one left visited.
TEST(Area, EnteringRoomsMarksTheMap) {
  RoomWorld w;
  fwtest::PlayerParts player = w.AddPlayer({0, 0, -40});
  GameObject* mapObject = w.world.CreateObject("DungeonMap");
  auto* map = mapObject->AddComponent<game::DungeonMap>();
  const Color dark(0.1f, 0.1f, 0.1f, 1), grey(0.5f, 0.5f, 0.5f, 1);
  map->visitedRoom = Color(0.5f, 0.4f, 0.3f, 1);
  map->currentRoom = Color(1, 0.5f, 0, 1);
  for (int i = 0; i < game::kGridCells; ++i) {
    GameObject* cell = w.world.CreateObject("Cell" + std::to_string(i), &mapObject->transform());
    cell->AddComponent<Image>()->color = dark;
    // Four link images hang under each cell, and the marker helper below reads the first of them.
    for (int d = 0; d < 4; ++d) w.world.CreateObject("Link", &cell->transform())->AddComponent<Image>()->color = grey;
    map->dungeonCells[static_cast<size_t>(i)] = cell;
  }
  w.manager->dungeonMap = map;
  auto cell = [&](int x, int y) { return map->dungeonCells[static_cast<size_t>(game::CellIndex(x, y))]->GetComponent<Image>(); };
  auto marker = [&](int x, int y) {
    return map->dungeonCells[static_cast<size_t>(game::CellIndex(x, y))]->transform().GetChild(0)->gameObject().GetComponent<Image>();
  };

  Room start(w, "Start", {0, 0, 0});
  // This flag keeps the room out of combat and makes it green its links on each entry, where the
  // other room does so once.
  start.area->isStartingRoom = true;
  start.area->roomPlacement = {start.root, 2, 2};
  start.Wake(w);
  // Thirty metres along x keeps the two trigger volumes apart: one covers x -5 to 5, the other 25
  // to 35.
  Room crypt(w, "Crypt", {30, 0, 0});
  // With no waves the room clears as soon as it is entered, so no fight gets in the way of the map
  // checks.
  crypt.area->minimumWaves = crypt.area->maximumWaves = 0;
  crypt.area->roomPlacement = {crypt.root, 2, 3};
  crypt.Wake(w);

  Enter(w, player, {0, 1.02f, 0});
  EXPECT_EQ(cell(2, 2)->color, map->currentRoom) << "the first room entered leaves no cell visited";
  EXPECT_EQ(marker(2, 2)->color, Color(0, 1, 0, 1));
  Enter(w, player, {30, 1.02f, 0});
  EXPECT_EQ(cell(2, 2)->color, map->visitedRoom);
  EXPECT_EQ(cell(2, 3)->color, map->currentRoom);
  EXPECT_EQ(marker(2, 3)->color, Color(0, 1, 0, 1));

  // Entering the same room again: visited, then current again.
  marker(2, 3)->color = grey;
  // At z -20 the player is outside both volumes, so the next call enters the same room a second
  // time.
  Enter(w, player, {30, 1.02f, -20});
  Enter(w, player, {30, 1.02f, 0});
  EXPECT_EQ(cell(2, 3)->color, map->currentRoom);
  EXPECT_EQ(marker(2, 3)->color, grey) << "an ordinary room greens its links on its first entry only";
  // Set back to grey by hand, so that green afterwards can come only from the new entry.
  marker(2, 2)->color = grey;
  Enter(w, player, {0, 1.02f, 0});
  EXPECT_EQ(marker(2, 2)->color, Color(0, 1, 0, 1)) << "the starting room greens them on every entry";
  EXPECT_EQ(cell(4, 4)->color, dark) << "a cell whose room is never entered keeps its colour";
  EXPECT_FALSE(w.manager->inCombat()) << "the starting room never fights";
}

}  // namespace
