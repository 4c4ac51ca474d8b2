/*
 * Checks how RandomSpawn picks a pickup through a chain of chances and how Fountain pushes its
 * bodies. The tests compare the world's random source with a second generator that has the same
 * seed, so both the choice and the number of draws are held fixed. DropRoom supplies a dropper
 * that drops on request and templates whose names identify what was dropped. A rune that drops
 * leaves the manager's availableArtifacts, so tests that make many drops refill that list
 * themselves.
 */
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/loot/fountain.h"
#include "game/loot/random_spawn.h"
#include "game/loot/spawnable_pickups.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;
using game::RandomSpawn;

// A room with the game manager, pickup templates named after what they are, the list that holds
// them, and a dropper standing in the room (switched off, so it drops only when asked).
struct DropRoom {
  RoomWorld w;
  Templates templates;
  std::shared_ptr<game::SpawnablePickups> pickups = std::make_shared<game::SpawnablePickups>();
  std::vector<Ref<GameObject>> runes;
  RandomSpawn* dropper = nullptr;

  DropRoom() {
    pickups->orbPickup = templates.Make("orb");
    pickups->armorPikup = templates.Make("armor");
    pickups->healthPickup = templates.Make("health");
    pickups->smallAmmoPickup = templates.Make("smallAmmo");
    pickups->bigAmmoPickup = templates.Make("bigAmmo");
    // Both weapons share a name, as do both power-ups, so a drop reports its kind and not which
    // template was picked. The runes are numbered because their index is checked.
    pickups->weapons = {templates.Make("weapon"), templates.Make("weapon")};
    pickups->powerups = {templates.Make("powerup"), templates.Make("powerup")};
    for (int i = 0; i < 10; ++i) runes.push_back(templates.Make("rune" + std::to_string(i)));
    w.manager->availableArtifacts = runes;
    dropper = Dropper({2, 0, 3}, false);
  }

  RandomSpawn* Dropper(Vector3 at, bool enabled) {
    // The position, pickup list and enabled state are all set between BeginBuild and Wake, so the
    // component does not wake half set up.
    w.world.BeginBuild();
    GameObject* object = w.world.CreateObject("Dropper");
    object->transform().SetPosition(at);
    auto* spawn = object->AddComponent<RandomSpawn>();
    // The dropper refers to the shared list and not to a copy, so a test can empty room.pickups
    // later and the dropper will meet the empty lists.
    spawn->spawnablePickups = AssetRef<game::SpawnablePickups>(pickups);
    spawn->SetEnabled(enabled);
    w.world.EndBuild();
    w.world.Wake(*object);
    return spawn;
  }

  // What one drop gave: the clone's name, or "nothing". The clone is removed at the frame's end.
  std::string Drop() {
    GameObject* clone = dropper->SpawnPickup();
    if (!clone) return "nothing";
    // The name can still be read on the next line because the object lasts until the frame ends. A
    // caller that runs no frames lets removed clones pile up.
    w.world.Destroy(*clone);
    return clone->name();
  }
};

// The chain as the rules state it, drawn from its own copy of the random source: the oracle
// the dropper's choices and its number of draws are held to.
std::string ExpectedDrop(Random& r, const RandomSpawn& s, size_t runesLeft) {
  // Draws are reused down the chain. With the default chances, values 0.5, 0.3, 0.35 and 0.6 give
  // armor: 0.5 misses the orb, 0.3 misses the ammunition, 0.35 is under 0.4 for health and armour,
  // and 0.6 is not under 0.5 for health.
  if (r.value() < s.orbSpawnChance) return "orb";
  const float b = r.value();
  // Drawn before b is tested, so an ammunition drop costs three draws. If b hits, c picks the box
  // size; if not, c decides on health and armour. Moving this draw into one branch would shift the
  // draws that follow.
  const float c = r.value();
  if (b < s.ammoSpawnChance) return c < 0.4f ? "bigAmmo" : "smallAmmo";
  const float d = r.value();
  if (c < s.healthAndArmorSpawnChance) return d < 0.5f ? "health" : "armor";
  // The index draw is made and its value thrown away, since both templates have the same name.
  // Leaving it out would put the oracle one draw behind the dropper.
  if (d < s.weaponSpawnChance) return r.Range(0, 2), "weapon";
  if (r.value() < s.powerupSpawnChance) return r.Range(0, 2), "powerup";
  if (r.value() >= s.artifactSpawnSchance) return "nothing";
  // The weapon comes as a replacement only after the rune's chance has hit, so an empty rune list
  // does not change the number of draws up to this point.
  if (runesLeft == 0) return r.Range(0, 2), "weapon";
  return "rune" + std::to_string(r.Range(0, static_cast<int>(runesLeft)));
}

// The shares test further down writes these same numbers into its expected values, so a changed
// default has to be changed there too.
TEST(RandomSpawn, StartsWithTheDefaultChances) {
  RandomSpawn spawn;
  EXPECT_FLOAT_EQ(spawn.orbSpawnChance, 0.4f);
  EXPECT_FLOAT_EQ(spawn.ammoSpawnChance, 0.2f);
  EXPECT_FLOAT_EQ(spawn.healthAndArmorSpawnChance, 0.4f);
  EXPECT_FLOAT_EQ(spawn.weaponSpawnChance, 0.1f);
  EXPECT_FLOAT_EQ(spawn.powerupSpawnChance, 0.05f);
  EXPECT_FLOAT_EQ(spawn.artifactSpawnSchance, 0.09f);
}

TEST(RandomSpawn, DrawsInTheFixedOrderAndNumber) {
  DropRoom room;
  Random& shared = room.w.world.random();
  // The rare branches need many seeds: a rune has a share of about 0.022, so 3000 seeds reach it
  // some 66 times, and a power-up about 39 times.
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    // A full rune list every time, so the rune's index is drawn from ten.
    room.w.manager->availableArtifacts = room.runes;
    shared.Seed(seed);
    Random oracle(seed);
    const std::string expected = ExpectedDrop(oracle, *room.dropper, room.runes.size());
    std::string got = room.Drop();
    if (got.rfind("rune", 0) == 0) {
      // The clone is named after its template; the index drawn is its place in the full list.
      got = "rune" + std::to_string(got.back() - '0');
    }
    ASSERT_EQ(got, expected) << "seed " << seed;
    // The next raw output matches when both generators stand at the same place in the stream, so
    // an extra or a missing draw shows even where the pickup was right.
    ASSERT_EQ(shared.NextUInt(), oracle.NextUInt()) << "seed " << seed << ": as many draws as the chain makes";
  }
}

TEST(RandomSpawn, SharesOfManyDropsFollowTheChainOfChances) {
  DropRoom room;
  const int n = 20000;
  std::map<std::string, int> counts;
  for (int i = 0; i < n; ++i) {
    // A dropped rune leaves the list. Without this refill the next hit on the rune's chance would
    // give a weapon, lowering the rune share and raising the weapon share.
    room.w.manager->availableArtifacts = {room.runes[0]};  // always one rune left to drop
    ++counts[room.Drop()];
    // Running a frame now and then lets the removed clones go, instead of keeping up to 20000 of
    // them until the end.
    if (i % 1000 == 999) room.w.Frames(1);
  }
  // Each rest is what passes the links before it: 0.6, 0.48, 0.288, 0.2592 and 0.24624. That gives
  // 0.12 for ammunition, 0.192 for health and armour, 0.0288 for weapons, 0.01296 for power-ups,
  // about 0.0222 for runes and 0.2241 for nothing, which add up to 1.
  const double orb = 0.4, rest1 = 0.6;
  const double ammo = rest1 * 0.2, rest2 = rest1 * 0.8;
  const double healthOrArmor = rest2 * 0.4, rest3 = rest2 * 0.6;
  const double weapon = rest3 * 0.1, rest4 = rest3 * 0.9;
  const double powerup = rest4 * 0.05, rest5 = rest4 * 0.95;
  const double rune = rest5 * 0.09;
  const std::map<std::string, double> shares = {
      {"orb", orb},     {"bigAmmo", ammo * 0.4},  {"smallAmmo", ammo * 0.6}, {"health", healthOrArmor * 0.5},
      {"armor", healthOrArmor * 0.5}, {"weapon", weapon}, {"powerup", powerup}, {"rune0", rune},
      {"nothing", rest5 * 0.91}};
  int total = 0;
  for (const auto& [kind, share] : shares) {
    // Five standard deviations of a share of n drops: a true share fails this about once in
    // three million runs, a wrong chain of chances by far more than that.
    const double tolerance = 5 * std::sqrt(share * (1 - share) / n);
    EXPECT_NEAR(counts[kind] / static_cast<double>(n), share, tolerance) << kind;
    total += counts[kind];
  }
  // Catches a drop whose name is missing from the table, which the loop over the expected shares
  // would pass by.
  EXPECT_EQ(total, n) << "every drop is one of these";
}

TEST(RandomSpawn, ExtremeChancesDecideEveryDrop) {
  struct Case {
    const char* name;
    float orb, ammo, healthAndArmor, weapon, powerup, rune;
    std::set<std::string> allowed;
  };
  // In each row the chances before the one under test are 0, so the chain is sure to reach it. The
  // rune's chance has its own test because its list runs out.
  const Case cases[] = {
      {"orb chance 1: always an orb", 1, 0, 0, 0, 0, 0, {"orb"}},
      {"all chances 0: never anything", 0, 0, 0, 0, 0, 0, {"nothing"}},
      {"ammunition 1: a big or a small box", 0, 1, 0, 0, 0, 0, {"bigAmmo", "smallAmmo"}},
      {"health and armour 1", 0, 0, 1, 0, 0, 0, {"health", "armor"}},
      {"power-up 1", 0, 0, 0, 0, 1, 0, {"powerup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropRoom room;
    RandomSpawn& s = *room.dropper;
    s.orbSpawnChance = c.orb;
    s.ammoSpawnChance = c.ammo;
    s.healthAndArmorSpawnChance = c.healthAndArmor;
    s.weaponSpawnChance = c.weapon;
    s.powerupSpawnChance = c.powerup;
    s.artifactSpawnSchance = c.rune;
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) seen.insert(room.Drop());
    // Comparing sets works both ways: no other kind may appear, and both kinds of a pair must.
    // Over 500 drops, missing the rarer one at 0.4 has a probability of 0.6^500, practically zero.
    EXPECT_EQ(seen, c.allowed);
  }
}

TEST(RandomSpawn, ADroppedRuneLeavesTheListAndNeverDropsTwice) {
  DropRoom room;
  RandomSpawn& s = *room.dropper;
  // With the earlier links at 0 and the rune's chance at 1, each of the ten drops reaches the rune
  // list, which shrinks from 10 to 0.
  s.orbSpawnChance = s.ammoSpawnChance = s.healthAndArmorSpawnChance = s.weaponSpawnChance = s.powerupSpawnChance = 0;
  s.artifactSpawnSchance = 1;
  std::set<std::string> dropped;
  for (int i = 0; i < 10; ++i) {
    const std::string rune = room.Drop();
    EXPECT_TRUE(dropped.insert(rune).second) << rune << " dropped twice";
    EXPECT_EQ(room.w.manager->availableArtifacts.size(), static_cast<size_t>(9 - i));
    for (const Ref<GameObject>& left : room.w.manager->availableArtifacts) EXPECT_NE(left->name(), rune);
  }
  EXPECT_EQ(dropped.size(), 10u);
  EXPECT_EQ(room.Drop(), "weapon") << "with no rune left the rune's chance gives a weapon";
}

TEST(RandomSpawn, AnEmptyListReachedDropsNothing) {
  DropRoom room;
  RandomSpawn& s = *room.dropper;
  s.orbSpawnChance = s.ammoSpawnChance = s.healthAndArmorSpawnChance = 0;
  room.pickups->weapons.clear();
  room.pickups->powerups.clear();
  s.weaponSpawnChance = 1;
  EXPECT_EQ(room.Drop(), "nothing") << "the weapon chance with no weapon templates";
  // The link just tested goes back to 0 so that the chain gets past it to the next one.
  s.weaponSpawnChance = 0;
  s.powerupSpawnChance = 1;
  EXPECT_EQ(room.Drop(), "nothing") << "the power-up chance with no power-up templates";
  s.powerupSpawnChance = 0;
  s.artifactSpawnSchance = 1;
  // Two empty lists meet here: the rune's chance hits, finds no rune and turns to the weapons,
  // which were emptied above.
  room.w.manager->availableArtifacts.clear();
  EXPECT_EQ(room.Drop(), "nothing") << "no rune left and no weapon to give instead";
}

TEST(RandomSpawn, AnEnabledDropperDropsOnceOnItsFirstFrameWhereItStands) {
  DropRoom room;
  // The switched-off dropper is also certain to give an orb, so if it dropped by itself the count
  // of one below would fail.
  room.dropper->orbSpawnChance = 1;
  GameObject* parent = room.w.world.CreateObject("Shelf");
  parent->transform().SetPositionAndRotation({5, 1, -2}, math::Euler(0, 90, 0));
  // Already awake when it is returned, but its drop waits for the first frame, so the chance and
  // the parent can still be set here.
  RandomSpawn* placed = room.Dropper({0, 0, 0}, true);
  placed->orbSpawnChance = 1;
  placed->transform().SetParent(&parent->transform(), false);
  placed->transform().SetLocalPosition({0, 0, 1});
  // The shelf's quarter turn takes the local +z to the world's +x, so the dropper stands at (6, 1,
  // -2). A drop placed by the local position would land at (0, 0, 1) instead.
  const Vector3 at = placed->transform().position();
  room.w.Frames(5);
  std::vector<GameObject*> orbs = room.w.Named("orb");
  ASSERT_EQ(orbs.size(), 1u) << "once, on its first frame; the switched-off dropper drops nothing by itself";
  EXPECT_NEAR(math::Distance(orbs[0]->transform().position(), at), 0.0f, 1e-4f);
  EXPECT_NEAR(math::Angle(orbs[0]->transform().forward(), math::kForward), 0.0f, 1e-3f) << "with no rotation";

  room.dropper->gameObject().SendMessage("SpawnPickup");
  EXPECT_EQ(room.w.Named("orb").size(), 2u) << "a switched-off dropper still answers the message";
}

TEST(RandomSpawn, AnEnemyDropsItsPickupWhenItBursts) {
  DropRoom room;
  GameObject* enemyTemplate = room.templates.Enemy("Imp", 10);
  enemyTemplate->GetComponent<game::EnemyDamageHandler>()->canSpawnPickups = true;
  auto* spawn = enemyTemplate->AddComponent<RandomSpawn>();
  // An enabled dropper would drop on its first frame, long before the enemy dies. Switched off, it
  // waits for the enemy's damage handler to ask for the pickup.
  spawn->SetEnabled(false);
  spawn->spawnablePickups = AssetRef<game::SpawnablePickups>(room.pickups);
  spawn->orbSpawnChance = 1;
  GameObject* enemy = room.w.world.Instantiate(*enemyTemplate, {1, 0, 4}, math::kIdentity);
  // Two frames give a dropper that was wrongly enabled the time to drop before the check.
  room.w.Frames(2);
  EXPECT_TRUE(room.w.Named("orb").empty()) << "a switched-off dropper does not drop on creation";
  enemy->GetComponent<game::EnemyDamageHandler>()->Damage(100);
  room.w.Frames(1);
  std::vector<GameObject*> orbs = room.w.Named("orb");
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_NEAR(math::Distance(orbs[0]->transform().position(), {1, 0, 4}), 0.0f, 1e-4f);
}

TEST(Fountain, PushesEachBodyOnceInItsOwnAxes) {
  RoomWorld w;
  std::vector<Rigidbody*> bodies;
  w.world.BeginBuild();
  GameObject* fountain = w.world.CreateObject("Fountain");
  auto* throwIt = fountain->AddComponent<game::Fountain>();
  for (int i = 0; i < 3; ++i) {
    GameObject* bit = w.world.CreateObject("Bit", &fountain->transform());
    // The bodies stand 2 apart with a radius of 0.1, so they do not touch and their velocities
    // come from the push alone. The turn separates a body's own axes from the world's.
    bit->transform().SetPositionAndRotation({i * 2.0f, 3, 0}, math::Euler(0, 90, 0));  // facing +x
    bit->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* body = bit->AddComponent<Rigidbody>();
    body->mass = 2;
    body->useGravity = false;
    bodies.push_back(body);
    throwIt->flesh.push_back(body);
  }
  // Equal bounds make the random force a fixed one. With mass 2 and a step of 0.02, 50 forward
  // gives a speed of 0.5 and 100 upward gives 1.
  throwIt->yMin = throwIt->yMax = 100;
  throwIt->zMin = throwIt->zMax = 50;
  w.world.EndBuild();
  w.world.Wake(*fountain);
  w.Frames(3);
  for (Rigidbody* body : bodies) {
    // An ordinary force over one step: force x step time / mass.
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, 50 * 0.02f / 2, 1e-3f) << "the body's forward is the world's +x";
    EXPECT_NEAR(v.y, 100 * 0.02f / 2, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
  }
  const Vector3 before = bodies[0]->velocity();
  w.Frames(10);
  EXPECT_NEAR(math::Distance(bodies[0]->velocity(), before), 0.0f, 1e-3f) << "pushed once, never again";
}

TEST(Fountain, DrawsYThenZForEachBodyWithinTheBounds) {
  RoomWorld w;
  w.world.BeginBuild();
  GameObject* fountain = w.world.CreateObject("Fountain");
  auto* throwIt = fountain->AddComponent<game::Fountain>();
  throwIt->flesh = {nullptr, nullptr};  // no bodies: only the draws are made
  throwIt->yMin = 1;
  throwIt->yMax = 2;
  throwIt->zMin = 10;
  throwIt->zMax = 20;
  w.world.EndBuild();
  // Seeded after the build and before Wake, so that the fountain's draws start from the same point
  // as the oracle's, whether they fall in Wake or in the first frame.
  w.world.random().Seed(99);
  w.world.Wake(*fountain);
  Random oracle(99);
  w.Frames(1);
  for (int i = 0; i < 2; ++i) {
    // The values are thrown away; what counts is that the oracle moves on by two draws for each of
    // the two entries.
    oracle.Range(1.0f, 2.0f);
    oracle.Range(10.0f, 20.0f);
  }
  EXPECT_EQ(w.world.random().NextUInt(), oracle.NextUInt()) << "two draws per entry, missing bodies included";
}

}  // namespace
