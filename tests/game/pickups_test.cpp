/*
 * Checks what the player gets on entering a pickup, which message is posted, whether the sound
 * plays, and whether the object is removed or left lying. A typical test builds a PickupRoom, lays
 * a pickup, adjusts its amounts or the player's state, then moves the player onto it and runs
 * frames so that physics reports the entry. All adjustments have to come before that move, because
 * the pickup acts during those frames. A used-up pickup is destroyed, so tests hold a Ref to its
 * object, which turns false on removal. Results are read from the game manager, inventory, health
 * handler and message board that the room shares.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/flow/rune_description.h"
#include "game/loot/ammo_to_give.h"
#include "game/loot/pickup.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;
using game::PickupType;
using game::PowerUpTypes;
using game::RuneType;

// Stands in for the power-up screen: counts the restarts asked of it by name.
class PickupScreenProbe : public Behaviour {
  UC_COMPONENT(PickupScreenProbe, Behaviour)

public:
  int initialized = 0;
  // The string passed to Op is the name under which the method can be called. A request by name
  // would find nothing if this entry were missing or spelled differently, and the count would then
  // miss it.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&PickupScreenProbe::InitializeScreen>("InitializeScreen");
  }
  void InitializeScreen() { ++initialized; }
};

// Builds an ammo table in memory. OnEnable is called by hand and last, so that whatever it sets up
// sees the final pairs and health. The pairs are moved in, and the returned reference shares
// ownership of the table.
AssetRef<game::AmmoToGive> Table(std::vector<game::WeaponAmmoToGive> pairs, int health) {
  auto table = std::make_shared<game::AmmoToGive>();
  table->ammoToGiveByITems = std::move(pairs);
  table->health = health;
  table->OnEnable();
  return AssetRef<game::AmmoToGive>(table);
}

// A room with the player (carrying a pistol and a machine gun as weapons, and whatever banks the
// test gives it), the HUD's message board, the power-up screen and the rune panel, and pickups
// laid on the floor ahead of the player.
struct PickupRoom {
  // The world owns the objects and components made in it, so the raw pointers below and those
  // returned by Lay are good only while their objects exist in this room.
  RoomWorld w;
  fwtest::PlayerParts p;
  AssetRef<fw::ItemType> pistol = fwtest::BankType("Pistol", 10);
  AssetRef<fw::ItemType> shotgun = fwtest::BankType("Shotgun01", 8);
  AssetRef<fw::ItemType> machinegun = fwtest::BankType("Machinegun", 40);
  AssetRef<fw::ItemType> revolver = fwtest::BankType("Revolver", 6);
  // The tables copy the pistol and shotgun references, and members are initialised in declaration
  // order, so both item types have to stay declared above them. The second argument is the amount
  // a health pack gives: 25 for the small one, 50 for the big one.
  AssetRef<game::AmmoToGive> small = Table({{pistol, 4}}, 25);
  AssetRef<game::AmmoToGive> big = Table({{pistol, 5}, {shotgun, 3}}, 50);
  AssetRef<AudioClip> sound = Tone("pickup", 0.5f, 660);
  PickupScreenProbe* screen = nullptr;
  game::RuneDescription* panel = nullptr;

  PickupRoom() {
    p = w.AddPlayer({0, 0, 0}, {"Pistol", "Machinegun"});
    // Replaces whatever AddPlayer put in the inventory: 3 of 10 pistol rounds and 2 of 8 shotgun
    // rounds. The machine gun is deliberately without a bank here although the player has the
    // weapon, which is what lets a later case pick it up as new.
    p.inventory->items = {{pistol, 0, 3}, {shotgun, 0, 2}};
    // The two armour cases rely on this ceiling: 50 is refused, and 30 plus 25 is cut to it.
    p.health->maxArmor = 50;
    GameObject* screenObject = w.world.CreateObject("PowerupScreen");
    screen = screenObject->AddComponent<PickupScreenProbe>();
    // Starts hidden, so that a case can tell that the power-up itself made the screen appear.
    screenObject->SetActive(false);
    w.manager->powerupScreen = screenObject;
    GameObject* panelObject = w.world.CreateObject("RuneDescription");
    panel = panelObject->AddComponent<game::RuneDescription>();
    panel->runeName = w.world.CreateObject("Name", &panelObject->transform())->AddComponent<Text>();
    panel->runeDescription = w.world.CreateObject("Text", &panelObject->transform())->AddComponent<Text>();
    panelObject->SetActive(false);
    w.manager->runeDescription = panel;
    // Runs a frame with the fixed objects in place before a test lays its pickup or changes any
    // state.
    w.Frames(1);
  }

  // A pickup as the templates make one: a trigger volume at the root, the behaviour beside it.
  game::Pickup* Lay(PickupType type, Vector3 at = {0, 0, 6}) {
    GameObject* object = w.world.CreateObject("Pickup");
    object->SetLayer(11);
    object->transform().SetPosition(at);
    auto* volume = object->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    // With its centre 0.6 up and a radius of 0.7, the volume reaches from 0.1 below the pickup's
    // origin to 1.3 above it.
    volume->radius = 0.7f;
    volume->center = {0, 0.6f, 0};
    auto* pickup = object->AddComponent<game::Pickup>();
    pickup->pickupType = type;
    // Both tables are assigned whatever the type is, because ammo boxes and health packs draw on
    // the same pair of assets. Types that use neither take their amounts from fields the test sets
    // itself.
    pickup->smallAmmo = small;
    pickup->bigAmmo = big;
    pickup->pickupSoundEffect = sound;
    return pickup;
  }

  // Places the player 1.02 above the pickup's origin, which is 0.42 above the centre of the volume
  // and so inside its radius. The position is read before any frame runs, while the pickup still
  // exists; the caller must not use the reference afterwards if the pickup may have been used up.
  void WalkInto(const game::Pickup& pickup) {
    p.player->SetPosition(pickup.transform().position() + Vector3(0, 1.02f, 0));
    w.Frames(3);
  }
  // Moves the player 12 units away from a pickup at the default spot. The frames let physics
  // notice that the volume was left, so that a later WalkInto counts as a new entry.
  void StepBack() {
    p.player->SetPosition({0, 1.02f, -6});
    w.Frames(3);
  }
  // Looks the bank up by the type's name. A missing bank gives -1, which keeps it apart from a
  // bank that is present but holds 0 rounds.
  int Count(const AssetRef<fw::ItemType>& type) {
    fw::ItemInstance* bank = p.inventory->GetUnitBank(type->name());
    return bank ? bank->count : -1;
  }
  // Adds 1 for each voice whose clip is this room's pickup sound, so other sounds do not disturb
  // the count.
  int SoundsPlaying() {
    int n = 0;
    for (const VoiceState& voice : AudioSystem::Of(w.world).voices()) n += voice.clip == sound.asset();
    return n;
  }
  std::string Message() const { return w.messages->messageToShow(); }
};

// One row of the table test. The before function may be null and runs after the pickup is laid but
// before the player moves; check is called without a test for null, so each row has to supply it.
// The message is compared exactly, and usedUp decides both the expected removal and the expected
// sound count.
struct PickupCase {
  const char* name;
  PickupType type;
  std::function<void(PickupRoom&, game::Pickup&)> before;
  const char* message;
  bool usedUp;
  std::function<void(PickupRoom&)> check;
};

// Every row gets its own room, so rune flags, counts and messages set by one row cannot leak into
// the next. Rows that leave the inventory alone start from 3 pistol and 2 shotgun rounds.
TEST(Pickup, GivesEachKindItsAmountOrRefusesWhenFull) {
  const std::vector<PickupCase> cases = {
      {"small box adds its rounds to each listed bank", PickupType::SmallAmmoBox, nullptr, "PICKED UP AMMO", true,
       [](PickupRoom& r) {
         // The small table lists 4 pistol rounds, so 3 + 4 = 7.
         EXPECT_EQ(r.Count(r.pistol), 7);
         EXPECT_EQ(r.Count(r.shotgun), 2) << "a bank the table does not list is left alone";
       }},
      {"big box fills through add-units, never past capacity", PickupType::BigAmmoBox,
       [](PickupRoom& r, game::Pickup&) { r.p.inventory->GetUnitBank("Pistol")->count = 9; }, "PICKED UP AMMO", true,
       [](PickupRoom& r) {
         // 9 + 5 would be 14, but the bank holds 10. The shotgun has room, so it goes from 2 to 5.
         EXPECT_EQ(r.Count(r.pistol), 10);
         EXPECT_EQ(r.Count(r.shotgun), 5);
       }},
      {"ammo room: 9 of 10 plus 5 stops at 1.2 x capacity", PickupType::BigAmmoBox,
       [](PickupRoom& r, game::Pickup&) {
         // With this flag the pistol's ceiling rises from 10 to 12, so 9 + 5 = 14 is cut to 12 and
         // not to 10.
         r.w.manager->hasPlusAmmoRoom = true;
         r.p.inventory->GetUnitBank("Pistol")->count = 9;
       },
       "PICKED UP AMMO", true, [](PickupRoom& r) { EXPECT_EQ(r.Count(r.pistol), 12); }},
      {"more ammo doubles the rounds", PickupType::SmallAmmoBox,
       [](PickupRoom& r, game::Pickup&) {
         // The listed 4 rounds count as 8, giving 1 + 8 = 9. Starting from 1 keeps the result
         // below the capacity of 10, so the ceiling cannot hide the doubling.
         r.w.manager->hasMoreAmmoRune = true;
         r.p.inventory->GetUnitBank("Pistol")->count = 1;
       },
       "PICKED UP AMMO", true, [](PickupRoom& r) { EXPECT_EQ(r.Count(r.pistol), 9); }},
      {"ammo room and more ammo: d = 4 adds 8 before the ceiling", PickupType::SmallAmmoBox,
       [](PickupRoom& r, game::Pickup&) {
         // The bank starts empty so that 8 stays under both the normal 10 and the raised 12, and
         // the result shows the amount added alone.
         r.w.manager->hasPlusAmmoRoom = r.w.manager->hasMoreAmmoRune = true;
         r.p.inventory->GetUnitBank("Pistol")->count = 0;
       },
       "PICKED UP AMMO", true, [](PickupRoom& r) { EXPECT_EQ(r.Count(r.pistol), 8); }},
      {"a box listing none of the carried weapons is still used up", PickupType::SmallAmmoBox,
       [](PickupRoom& r, game::Pickup&) { r.p.inventory->items = {{r.revolver, 0, 1}}; }, "PICKED UP AMMO", true,
       [](PickupRoom& r) { EXPECT_EQ(r.Count(r.revolver), 1); }},
      {"health at its maximum refuses", PickupType::SmallHealth, nullptr, "HEALTH FULL", false,
       [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.player->health(), 100); }},
      {"small pack heals its amount", PickupType::SmallHealth,
       [](PickupRoom& r, game::Pickup&) { r.p.player->SetHealth(40); }, "PICKED UP HEALTH", true,
       [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.player->health(), 65); }},
      {"big pack heals the big asset's amount", PickupType::BigHealth,
       [](PickupRoom& r, game::Pickup&) { r.p.player->SetHealth(40); }, "PICKED UP HEALTH", true,
       [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.player->health(), 90); }},
      {"healthkit rune heals twice", PickupType::SmallHealth,
       [](PickupRoom& r, game::Pickup&) {
         // The small pack's 25 is doubled: 40 + 50 = 90. That is the same result as a big pack
         // without the rune.
         r.w.manager->hasBetterHealthkitRune = true;
         r.p.player->SetHealth(40);
       },
       "PICKED UP HEALTH", true, [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.player->health(), 90); }},
      {"95 of 100 with 25 (and the rune) stops at 100", PickupType::SmallHealth,
       [](PickupRoom& r, game::Pickup&) {
         // 95 + 50 would be 145, so this shows that the doubled amount is still held to the
         // maximum.
         r.w.manager->hasBetterHealthkitRune = true;
         r.p.player->SetHealth(95);
       },
       "PICKED UP HEALTH", true, [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.player->health(), 100); }},
      {"a carried weapon at full rounds refuses", PickupType::Weapons,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.weaponToGive = r.pistol;
         pickup.ammoToGiveIfWeapon = 3;
         r.p.inventory->GetUnitBank("Pistol")->count = 10;
       },
       "WEAPON FULL", false, [](PickupRoom& r) { EXPECT_EQ(r.Count(r.pistol), 10); }},
      {"a carried weapon below full gets rounds, not a second weapon", PickupType::Weapons,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.weaponToGive = r.pistol;
         pickup.ammoToGiveIfWeapon = 3;
       },
       "PICKED UP AMMO", true,
       [](PickupRoom& r) {
         // 3 held plus 3 given. The bank count below stays at 2, which rules out a second pistol
         // entry.
         EXPECT_EQ(r.Count(r.pistol), 6);
         EXPECT_EQ(r.p.inventory->UnitBanks().size(), 2u);
       }},
      {"a new weapon joins the inventory and is wielded", PickupType::Weapons,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.weaponToGive = r.machinegun;
         pickup.ammoToGiveIfWeapon = 25;
       },
       "PICKED UP WEAPON", true,
       [](PickupRoom& r) {
         // No bank existed before, so 25 is exactly the amount from the pickup. A weapon that was
         // not added would read -1.
         EXPECT_EQ(r.Count(r.machinegun), 25);
         EXPECT_EQ(r.p.player->currentWeaponName(), "Machinegun");
       }},
      {"a weapon the inventory cannot take posts nothing and is still used up", PickupType::Weapons,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.weaponToGive = AssetRef<fw::ItemType>(fwtest::Units("Scrap"));
         // Posts an empty message beforehand, so that the empty text expected afterwards means
         // that the pickup put nothing there.
         r.w.manager->PostMessage("");
       },
       "", true, [](PickupRoom& r) { EXPECT_EQ(r.p.inventory->UnitBanks().size(), 2u); }},
      {"orbs", PickupType::Orb, [](PickupRoom&, game::Pickup& pickup) { pickup.orbsToGiveIfOrb = 10; }, "PICKED UP ORBS",
       true, [](PickupRoom& r) { EXPECT_EQ(r.w.manager->totalOrbsGathered, 10); }},
      {"double orbs: 10 adds 20", PickupType::Orb,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.orbsToGiveIfOrb = 10;
         r.w.manager->hasDoubleOrbsRune = true;
       },
       "PICKED UP ORBS", true, [](PickupRoom& r) { EXPECT_EQ(r.w.manager->totalOrbsGathered, 20); }},
      {"armour at its maximum refuses", PickupType::Armor,
       [](PickupRoom& r, game::Pickup& pickup) {
         // The refusal needs a non-zero amount on the pickup; otherwise unchanged armour would
         // prove nothing.
         pickup.armorToGiveIfArmor = 25;
         r.p.health->armor = 50;
       },
       "ARMOR FULL", false, [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.health->armor, 50); }},
      {"armour adds up to its maximum", PickupType::Armor,
       [](PickupRoom& r, game::Pickup& pickup) {
         pickup.armorToGiveIfArmor = 25;
         r.p.health->armor = 30;
       },
       "PICKED UP ARMOR", true, [](PickupRoom& r) { EXPECT_FLOAT_EQ(r.p.health->armor, 50); }},
      {"speed power-up", PickupType::Powerup,
       [](PickupRoom&, game::Pickup& pickup) { pickup.powerUpToGiveIf = PowerUpTypes::Speed; }, "ULTRASPEED!", true,
       [](PickupRoom& r) {
         EXPECT_EQ(r.w.manager->currentPowerup(), PowerUpTypes::Speed);
         EXPECT_EQ(r.screen->initialized, 1);
         EXPECT_TRUE(r.screen->gameObject().activeSelf()) << "starting a power-up shows its screen";
       }},
      {"a second power-up replaces the first and restarts the screen", PickupType::Powerup,
       [](PickupRoom& r, game::Pickup& pickup) {
         r.w.manager->SetCurrentPowerup(PowerUpTypes::Speed);
         // This direct call brings the count to 1, so the 2 expected below means the pickup asked
         // for exactly one more restart.
         r.screen->InitializeScreen();
         pickup.powerUpToGiveIf = PowerUpTypes::Damage;
       },
       "INSTAKILL!", true,
       [](PickupRoom& r) {
         EXPECT_EQ(r.w.manager->currentPowerup(), PowerUpTypes::Damage);
         EXPECT_EQ(r.screen->initialized, 2);
       }},
      {"invulnerability power-up", PickupType::Powerup,
       [](PickupRoom&, game::Pickup& pickup) { pickup.powerUpToGiveIf = PowerUpTypes::Invulnerability; },
       "INVULNERABILITY!", true,
       [](PickupRoom& r) { EXPECT_EQ(r.w.manager->currentPowerup(), PowerUpTypes::Invulnerability); }},
  };
  for (const PickupCase& c : cases) {
    SCOPED_TRACE(c.name);
    PickupRoom room;
    game::Pickup* pickup = room.Lay(c.type);
    if (c.before) c.before(room, *pickup);
    // Taken before the walk because a used-up pickup is destroyed during it. From then on the raw
    // pointer must not be touched, while the Ref can still be asked whether the object exists.
    const Ref<GameObject> object = &pickup->gameObject();
    room.WalkInto(*pickup);
    EXPECT_EQ(room.Message(), c.message);
    EXPECT_EQ(!object, c.usedUp) << (c.usedUp ? "used up, it is removed" : "refused, it stays where it lies");
    EXPECT_EQ(room.SoundsPlaying(), c.usedUp ? 1 : 0) << "the sound plays once, and only when used up";
    c.check(room);
  }
}

TEST(Pickup, ARuneSetsItsFlagFillsThePanelAndPauses) {
  // Pairs each rune kind with the manager flag it should set, as a pointer to member, so that one
  // loop can both read the expected flag and add up all ten.
  const std::vector<std::pair<RuneType, bool game::GameManager::*>> runes = {
      {RuneType::PlusDamage, &game::GameManager::hasPlusDamageRune},
      {RuneType::PlusSpeed, &game::GameManager::hasPlusSpeedRune},
      {RuneType::InfiniteAmmoOnFloor, &game::GameManager::hasInfiniteAmmoOnFloor},
      {RuneType::PlusAmmoRoom, &game::GameManager::hasPlusAmmoRoom},
      {RuneType::FastFingers, &game::GameManager::hasFastFingersRune},
      {RuneType::OneUp, &game::GameManager::has1upRune},
      {RuneType::DoubleOrbs, &game::GameManager::hasDoubleOrbsRune},
      {RuneType::HeavyArmor, &game::GameManager::hasHeavyArmorRune},
      {RuneType::BetterHealthkit, &game::GameManager::hasBetterHealthkitRune},
      {RuneType::MoreAmmo, &game::GameManager::hasMoreAmmoRune},
  };
  for (const auto& [rune, flag] : runes) {
    SCOPED_TRACE(static_cast<int>(rune));
    PickupRoom room;
    game::Pickup* pickup = room.Lay(PickupType::Rune);
    pickup->runeToGiveIf = rune;
    pickup->runeName = "ONE UP";
    pickup->runeDescription = "Death spares you once.";
    room.WalkInto(*pickup);
    EXPECT_TRUE(room.w.manager->*flag);
    // Each true flag adds 1. A sum of 1 together with the check above means that no other listed
    // flag was switched on by mistake.
    int flagsSet = 0;
    for (const auto& [other, otherFlag] : runes) flagsSet += room.w.manager->*otherFlag;
    EXPECT_EQ(flagsSet, 1) << "only that rune's flag";
    EXPECT_TRUE(room.panel->gameObject().activeSelf()) << "the panel is shown";
    EXPECT_EQ(room.panel->runeName->text, "ONE UP");
    EXPECT_EQ(room.panel->runeDescription->text, "Death spares you once.");
    EXPECT_TRUE(room.p.player->paused()) << "the panel's own control resumes the game";
  }

  PickupRoom held;
  // The flag is set by hand before the walk, so this entry meets a rune the player already has, a
  // state the fresh rooms in the loop do not reach.
  held.w.manager->hasDoubleOrbsRune = true;
  game::Pickup* again = held.Lay(PickupType::Rune);
  again->runeToGiveIf = RuneType::DoubleOrbs;
  const Ref<GameObject> object = &again->gameObject();
  held.WalkInto(*again);
  EXPECT_TRUE(held.w.manager->hasDoubleOrbsRune);
  EXPECT_FALSE(object) << "a rune already held is picked up like any other";
}

// The pickup reacts on entry, so each attempt needs a step back first; a player who simply stayed
// inside would not enter again.
TEST(Pickup, AFullRefusalTriesAgainOnEveryEntry) {
  PickupRoom room;
  game::Pickup* pack = room.Lay(PickupType::SmallHealth);
  const Ref<GameObject> object = &pack->gameObject();
  room.WalkInto(*pack);
  EXPECT_EQ(room.Message(), "HEALTH FULL");
  room.StepBack();
  // Overwrites the first refusal. Without it the second check would pass on the old text even if
  // nothing new had been posted.
  room.w.manager->PostMessage("ROOM CLEARED");
  room.WalkInto(*pack);
  EXPECT_EQ(room.Message(), "HEALTH FULL") << "a new entry posts the refusal again";
  EXPECT_TRUE(object);

  room.StepBack();
  // Halving the health makes the same pack usable: 50 + 25 = 75.
  room.p.player->SetHealth(50);
  room.WalkInto(*pack);
  EXPECT_EQ(room.Message(), "PICKED UP HEALTH");
  EXPECT_FLOAT_EQ(room.p.player->health(), 75);
  EXPECT_FALSE(object) << "the player came back for it";
}

TEST(Pickup, OnlyThePlayerUsesIt) {
  PickupRoom room;
  // Health is lowered so that the pack would be usable. At full health it would stay on the floor
  // anyway, and its survival would say nothing about who touched it.
  room.p.player->SetHealth(50);
  game::Pickup* pack = room.Lay(PickupType::SmallHealth);
  game::Pickup* orb = room.Lay(PickupType::Orb, {3, 0, 6});
  orb->orbsToGiveIfOrb = 5;
  const Ref<GameObject> packObject = &pack->gameObject();
  const Ref<GameObject> orbObject = &orb->gameObject();
  // Both bodies are created at a height of 0.5, within the two volumes, so the overlap is there
  // from the first of the four frames.
  GameObject* enemy = room.w.AddBody("Imp", {0, 0.5f, 6});
  GameObject* bolt = room.w.AddBody("Bolt", {3, 0.5f, 6});
  room.w.Frames(4);
  EXPECT_TRUE(packObject) << "an enemy walking over a health pack leaves it lying";
  EXPECT_TRUE(orbObject) << "a projectile passing through an orb leaves it lying";
  EXPECT_FLOAT_EQ(room.p.player->health(), 50);
  EXPECT_EQ(room.w.manager->totalOrbsGathered, 0);
  EXPECT_EQ(room.Message(), "");
  EXPECT_EQ(room.SoundsPlaying(), 0);
  // Clears both bodies away so that the last entry is the player's alone, which also shows that
  // their contact did not use up the pack.
  room.w.world.Destroy(*enemy);
  room.w.world.Destroy(*bolt);

  room.WalkInto(*pack);
  EXPECT_FALSE(packObject) << "the player still can";
}

TEST(Pickup, NothingReactsWhileThePlayerIsDead) {
  PickupRoom room;
  game::Pickup* orb = room.Lay(PickupType::Orb);
  orb->orbsToGiveIfOrb = 5;
  // Serves as a guard as well as a check: the direct call further down is made only if the orb
  // still exists, since the raw pointer would dangle after a removal.
  const Ref<GameObject> object = &orb->gameObject();
  room.p.health->Damage(1000);
  room.w.Frames(2);
  // Stops the test here if the damage did not kill, because the remaining checks mean something
  // only for a dead player.
  ASSERT_TRUE(room.p.player->isDead());
  room.WalkInto(*orb);
  // The fallen body's own collider touching the volume, whatever the physics makes of a corpse.
  if (object) orb->OnTriggerEnter(*room.p.root->GetComponent<CapsuleCollider>());
  room.w.Frames(1);
  EXPECT_TRUE(object);
  EXPECT_EQ(room.w.manager->totalOrbsGathered, 0);
}

TEST(Pickup, IsUsedUpOnceEvenWhenEnteredTwiceInOneStep) {
  PickupRoom room;
  game::Pickup* orb = room.Lay(PickupType::Orb, {0, 0, 0});
  orb->orbsToGiveIfOrb = 5;
  auto* body = room.p.root->GetComponent<CapsuleCollider>();
  // The handler is called directly, with no frame between the two calls, so the object's removal
  // cannot be what stops the second one. Giving 5 orbs twice would total 10 and start a second
  // sound.
  orb->OnTriggerEnter(*body);
  orb->OnTriggerEnter(*body);  // a second collider of the player meeting it in the same step
  room.w.Frames(1);
  EXPECT_EQ(room.w.manager->totalOrbsGathered, 5);
  EXPECT_EQ(room.SoundsPlaying(), 1);
}

TEST(Pickup, RemovesTheTopmostObjectOfItsHierarchy) {
  PickupRoom room;
  GameObject* drop = room.w.world.CreateObject("Drop");
  drop->transform().SetPosition({0, 0, 6});
  game::Pickup* orb = room.Lay(PickupType::Orb);
  orb->transform().SetParent(&drop->transform(), true);
  // Watches the parent and not the pickup's own object, since removing just the child would leave
  // the parent behind.
  const Ref<GameObject> root = drop;
  room.WalkInto(*orb);
  EXPECT_FALSE(root) << "the whole drop goes, not only the part holding the pickup";
}

}  // namespace
