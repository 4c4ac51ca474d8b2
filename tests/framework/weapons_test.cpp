/*
 * Fires, reloads and changes weapons through the player's activities and checks the results in
 * three places: the rounds left in the bank, the health of box targets down the line of fire, and
 * the weapon objects under the camera. A shot goes from the input to the weapon's shooter, which
 * spends a round and spawns bullets from a template through a pool. Small subclasses of the
 * reloader and the bullet show how a game adds to these steps. A weapon has to be carried in the
 * inventory before it can be held.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "framework/rules.h"
#include "framework/weapons/muzzle_flash.h"
#include "player_fixture.h"

namespace {

using namespace fwtest;

// The root stands at 1.02 and the camera sits 0.6 above it. Targets placed at this height lie
// straight ahead of a player who has not turned.
constexpr float kEye = 1.62f;  // the camera's height over the ground

// Weapons are children of the camera object and are looked up by name. The name has to be one
// given to AddPlayer, as the result of Find is used directly.
fw::WeaponShooter* ShooterOf(PlayerParts& p, const char* weapon) {
  return p.eye->transform().Find(weapon)->gameObject().GetComponent<fw::WeaponShooter>();
}

// A player holding the named weapon, its change over.
void Hold(PlayerWorld& w, PlayerParts& p, const char* weapon) {
  // The half second outlasts the weapon change, which takes about 0.3 s. A failed assertion here
  // leaves this helper only; the calling test goes on.
  w.Frames(1);
  ASSERT_TRUE(p.player->SetWeaponByName(weapon));
  w.Seconds(0.5f);
}

TEST(WeaponShooter, FiresAtItsIntervalsAndSpendsOneRoundPerShot) {
  PlayerWorld w;
  fw::DamageHandler* target = w.AddTarget("Target", {0, kEye, 10});
  PlayerParts p = w.AddPlayer({}, {"Pistol"});
  p.inventory->TryGiveItem(BankType("Pistol", 12));
  fw::WeaponShooter* pistol = ShooterOf(p, "Pistol");
  // Both rates are intervals in seconds. They differ so that the test can tell which applies: 0.25
  // between shots while the button stays down, 0.5 for a new press.
  pistol->firingRate = 0.25f;
  pistol->tapFiringRate = 0.5f;
  Hold(w, p, "Pistol");
  ASSERT_EQ(p.player->currentWeaponAmmoCount(), 12);
  EXPECT_EQ(p.player->currentWeaponMaxAmmoCount(), 12);

  p.input->held.insert("Attack");
  w.Frames(60);  // one second held: shots at 0, 0.25, 0.5 and 0.75 s
  p.input->held.clear();
  w.Frames(10);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 8) << "one round a shot, a shot every 0.25 s";
  EXPECT_FLOAT_EQ(target->currentHealth, 1000 - 4 * 10) << "every bullet hit the target through its collider";

  // A new attack waits for the tap interval since the last shot (0.75 s back at frame 45 of 70).
  p.input->held.insert("Attack");
  w.Frames(4);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 8) << "0.48 s after the last shot is too soon for a tap";
  // Six frames into the new press, 31 frames or about 0.52 s have passed since the last shot,
  // which is over the tap interval.
  w.Frames(2);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 7);
}

TEST(WeaponShooter, StopsFiringWhenItsBankIsEmpty) {
  PlayerWorld w;
  fw::DamageHandler* target = w.AddTarget("Target", {0, kEye, 10});
  PlayerParts p = w.AddPlayer({}, {"Pistol"});
  // The bank could hold 12 but is given with 2, so it runs dry while the button is still held.
  p.inventory->TryGiveUnitBank(BankType("Pistol", 12), 2);
  Hold(w, p, "Pistol");
  p.input->held.insert("Attack");
  w.Seconds(2);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 0);
  EXPECT_FLOAT_EQ(target->currentHealth, 1000 - 2 * 10) << "two rounds, two shots";
  // Asks the shooter itself, without the attack activity, so the refusal comes from the empty
  // bank.
  EXPECT_FALSE(ShooterOf(p, "Pistol")->TryFire());
}

TEST(EffectBullet, RunsTheInstalledStartRuleOncePerBullet) {
  EXPECT_FLOAT_EQ(fw::EffectBullet::DamageCoefcient, 0.2f);
  PlayerWorld w;
  fw::DamageHandler* target = w.AddTarget("Target", {0, kEye, 10});
  int started = 0;
  // The rule is installed on the world before the first shot, so the bullet meets it when it
  // starts. Its first hit must already carry the raised damage.
  fw::Rules::Of(w.world).bulletStart = [&](fw::EffectBullet& bullet) {
    ++started;
    EXPECT_TRUE(bullet.initialized) << "after the framework's own start";
    bullet.damage += fw::EffectBullet::DamageCoefcient * 5;
  };
  PlayerParts p = w.AddPlayer({}, {"Pistol"});
  p.inventory->TryGiveItem(BankType("Pistol", 12));
  ShooterOf(p, "Pistol")->firingRate = 0.25f;
  Hold(w, p, "Pistol");
  p.input->held.insert("Attack");
  w.Frames(60);
  p.input->held.clear();
  w.Frames(2);
  EXPECT_EQ(started, 1) << "the four shots reused one pooled bullet, started once";
  // Had the rule run again for each reuse, the hits would have carried 11, 12, 13 and 14, leaving
  // 950 instead of 956.
  EXPECT_NEAR(target->currentHealth, 1000 - 4 * 11, 1e-3f) << "each hit carried 10 + 0.2 x 5";
}

TEST(WeaponShooter, SpawnsWhereItsProvidersSayAndShowsItsFlash) {
  PlayerWorld w;
  fw::DamageHandler* ahead = w.AddTarget("Ahead", {0, kEye, 10});
  fw::DamageHandler* aside = w.AddTarget("Aside", {5, kEye, 10});
  PlayerParts p = w.AddPlayer({}, {"Shotgun01"});
  p.inventory->TryGiveItem(BankType("Shotgun01", 8));
  fw::WeaponShooter* shotgun = ShooterOf(p, "Shotgun01");
  shotgun->projectileCount = 6;
  shotgun->projectileSpread = 3;
  // Moves the muzzle 5 m to the side while the aim stays along +z. The targets are 2 wide and so
  // do not overlap, which means their health shows where the shots were fired from.
  shotgun->firePositionProvider = [] { return Vector3(5, kEye, 0); };
  GameObject* flash = w.world.CreateObject("Shotgun01MuzzleFlash", &shotgun->transform());
  shotgun->muzzleFlash = flash->AddComponent<fw::MuzzleFlash>();
  // Hidden before the shot, so that finding it active afterwards can only be the shot's doing.
  flash->SetActive(false);
  Hold(w, p, "Shotgun01");

  p.input->held.insert("Attack");
  w.Frames(1);
  p.input->held.clear();
  EXPECT_TRUE(flash->activeSelf()) << "a shot shows the muzzle flash";
  w.Frames(3);
  EXPECT_FALSE(flash->activeSelf()) << "for its duration only";
  EXPECT_FLOAT_EQ(aside->currentHealth, 1000 - 6 * 10) << "six pellets from the provided position";
  EXPECT_FLOAT_EQ(ahead->currentHealth, 1000);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 7) << "one round for the whole volley";
}

TEST(WeaponReloader, RefillsFromTheCarriedRoundsAfterItsDuration) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer({}, {"Pistol", "Shotgun01"});
  auto rounds = Units("PistolRounds");
  p.inventory->TryGiveUnitBank(BankType("Pistol", 12, rounds), 2);
  p.inventory->TryGiveItem(BankType("Shotgun01", 8));
  // These are the same unit type object that the Pistol's bank names, which is what lets the
  // reload draw on them. The Shotgun01 bank has no unit type.
  p.inventory->TryGiveUnits(AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(rounds)), 20);
  Hold(w, p, "Pistol");
  fw::Weapon* pistol = p.player->currentWeapon();

  p.input->Press("Reload");
  w.Frames(1);
  EXPECT_TRUE(p.player->reload.active());
  EXPECT_TRUE(pistol->StateEnabled("Reload"));
  EXPECT_FALSE(p.player->attack.TryStart()) << "no firing while reloading";
  // The first frame and these 0.9 s come to about 0.92 s, still within the reload; the next 0.2 s
  // go past its end. The refill then takes 12 - 2 = 10 rounds out of 20.
  w.Seconds(0.9f);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 2);
  w.Seconds(0.2f);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 12);
  EXPECT_EQ(p.inventory->GetUnitCount(*rounds), 10);
  EXPECT_FALSE(p.player->reload.active());
  EXPECT_FALSE(pistol->StateEnabled("Reload"));
  EXPECT_FALSE(p.player->reload.TryStart()) << "a full bank does not reload";

  // Sets the bank by hand to make room for a second reload, since a full bank refuses one.
  p.inventory->GetUnitBank("Pistol")->count = 5;
  ASSERT_TRUE(p.player->reload.TryStart());
  w.Seconds(0.5f);
  p.player->SetWeaponByName("Shotgun01");
  // Waits past the time at which the reload would have ended. A refill that had survived the
  // change would show up as 12 in the bank and 3 carried.
  w.Seconds(1);
  EXPECT_EQ(p.inventory->GetUnitBank("Pistol")->count, 5) << "a reload cut short by a weapon change refills nothing";
  EXPECT_EQ(p.inventory->GetUnitCount(*rounds), 10);
}

// A reloader that adds its own steps to the framework's, as a two-stage rifle reload does.
class StagedReloader : public fw::WeaponReloader {
  UC_COMPONENT(StagedReloader, fw::WeaponReloader)

public:
  int starts = 0;
  void OnStart_Reload() override {
    ++starts;
    // The framework's handler must still be called, or its share of the reload would be lost; the
    // second state is switched on after it.
    WeaponReloader::OnStart_Reload();
    weapon()->SetState("Reload2", true);
  }
};

TEST(WeaponReloader, TheGameExtendsTheReloadOfItsWeapon) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer({}, {"Rifle"});
  GameObject* rifle = &p.eye->transform().Find("Rifle")->gameObject();
  // The reloader from the fixture is taken off first, so that the staged one alone answers the
  // reload.
  w.world.Destroy(*rifle->GetComponent<fw::WeaponReloader>());
  auto* staged = rifle->AddComponent<StagedReloader>();
  auto rounds = Units("RifleRounds");
  p.inventory->TryGiveUnitBank(BankType("Rifle", 5, rounds), 1);
  p.inventory->TryGiveUnits(AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(rounds)), 10);
  Hold(w, p, "Rifle");
  ASSERT_TRUE(p.player->reload.TryStart());
  // No frame has run since TryStart, so the handler was called from within it.
  EXPECT_EQ(staged->starts, 1);
  EXPECT_TRUE(p.player->currentWeapon()->StateEnabled("Reload"));
  EXPECT_TRUE(p.player->currentWeapon()->StateEnabled("Reload2"));
  w.Seconds(1.1f);
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 5) << "the framework's refill still ran";
}

// A bullet that flies instead of casting at once, reusing the framework's hit handling.
class FlyingBullet : public fw::EffectBullet {
  UC_COMPONENT(FlyingBullet, fw::EffectBullet)

public:
  float speed = 20;
  // Left empty to keep the framework's bullet from casting as soon as it is enabled; this one does
  // its work in Update.
  void OnEnable() override {}
  void Update() override {
    // The position is taken before the move, so that the sweep covers the whole stretch flown in
    // this frame. At 20 m/s that is about 0.33 m, and checking only the end point could miss
    // something thin.
    const Vector3 from = transform().position();
    transform().Translate({0, 0, speed * world()->time().deltaTime()});
    const Vector3 step = transform().position() - from;
    // It starts inside the player: the player's layer is left out, as for every bullet.
    if (Physics::SphereCast(*world(), from, 0.2f, step, hitInfo, glm::length(step), fw::BulletBlockerMask(*world()))) {
      HandleHit();
    }
  }
};

TEST(EffectBullet, ASubclassThatFliesHitsThroughTheSameHandling) {
  PlayerWorld w;
  fw::DamageHandler* target = w.AddTarget("Target", {0, kEye, 10});
  GameObject* shot = w.world.CreateObject("Laser");
  // The template is hidden so that it does not fly off itself; the instances spawned from it are
  // made active.
  shot->SetActive(false);
  shot->AddComponent<FlyingBullet>()->damage = 7;
  PlayerParts p = w.AddPlayer({}, {"LaserPistol"});
  p.inventory->TryGiveItem(BankType("LaserPistol", 50));
  ShooterOf(p, "LaserPistol")->projectileTemplate = shot;
  Hold(w, p, "LaserPistol");
  p.input->held.insert("Attack");
  w.Frames(1);
  p.input->held.clear();
  w.Frames(2);
  EXPECT_FLOAT_EQ(target->currentHealth, 1000) << "not there yet at 20 m/s";
  // The target's near face is at z = 9.75, which the bullet reaches in just under half a second.
  // At the check above it had flown about 1 m at most.
  w.Seconds(0.6f);
  EXPECT_FLOAT_EQ(target->currentHealth, 1000 - 7) << "it arrived and hit once";
  EXPECT_FLOAT_EQ(p.player->health(), 100) << "the sweep left out the player it started in";
}

// Follows the weapon changes by name, as a HUD icon does.
class ChangeWitness : public Behaviour {
  UC_COMPONENT(ChangeWitness, Behaviour)

public:
  fw::LocalPlayer* player = nullptr;
  std::vector<std::string> heard;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    // Makes the method known under its name, which is how the end of a weapon change finds it once
    // the component has been added as a listener.
    v.Op<&ChangeWitness::OnStop_SetWeapon>("OnStop_SetWeapon");
  }
  // The name is read when the change ends, so the list shows that the new weapon is already
  // current by then. The player has to be set before any change is announced.
  void OnStop_SetWeapon() { heard.push_back(player->currentWeaponName()); }
};

TEST(WeaponHandler, ChangesFollowTheInventoryOrderAndAnnounceTheirEndByName) {
  PlayerWorld w;
  // The order here is the hierarchy order, which gives the indices 1 to 3, with 0 for no weapon.
  // The inventory is filled in another order and without the Pistol, so the two orders cannot be
  // confused.
  PlayerParts p = w.AddPlayer({}, {"LaserPistol", "Pistol", "Shotgun01"});
  p.inventory->TryGiveItem(BankType("Shotgun01", 8));
  p.inventory->TryGiveItem(BankType("LaserPistol", 50));
  auto* witness = w.world.CreateObject("WeaponIcon")->AddComponent<ChangeWitness>();
  witness->player = p.player;
  p.player->AddListener(*witness);
  w.Frames(1);

  ASSERT_TRUE(p.player->SetWeaponByName("Shotgun01"));
  EXPECT_EQ(p.player->currentWeaponIndex(), 3) << "indices follow the hierarchy";
  EXPECT_TRUE(p.eye->transform().Find("Shotgun01")->gameObject().activeSelf());
  EXPECT_FALSE(p.eye->transform().Find("LaserPistol")->gameObject().activeSelf()) << "only the weapon in hand is out";
  // Silence after 0.25 s and an entry 0.1 s later place the length of a change between the two.
  w.Seconds(0.25f);
  EXPECT_TRUE(witness->heard.empty()) << "the change lasts its duration";
  w.Seconds(0.1f);
  EXPECT_EQ(witness->heard, std::vector<std::string>{"Shotgun01"});

  ASSERT_TRUE(p.player->TrySetNextWeapon(true));
  EXPECT_FALSE(p.player->TrySetNextWeapon(true)) << "no second change while one runs";
  w.Seconds(0.4f);
  EXPECT_EQ(p.player->currentWeaponName(), "LaserPistol") << "next in inventory order, not hierarchy order";
  ASSERT_TRUE(p.player->TrySetNextWeapon(true));
  w.Seconds(0.4f);
  EXPECT_EQ(p.player->currentWeaponName(), "Shotgun01") << "wrapping round, past the Pistol not carried";
  ASSERT_TRUE(p.player->TrySetPrevWeapon(true));
  w.Seconds(0.4f);
  EXPECT_EQ(p.player->currentWeaponName(), "LaserPistol");
  EXPECT_EQ(witness->heard, (std::vector<std::string>{"Shotgun01", "LaserPistol", "Shotgun01", "LaserPistol"}));

  EXPECT_FALSE(p.player->SetWeaponByName("Pistol")) << "a weapon not carried is not wielded";
  p.inventory->Clear();
  // The weapon is put away in the course of the next frame, not by Clear itself.
  w.Frames(1);
  EXPECT_EQ(p.player->currentWeaponIndex(), 0) << "a weapon no longer carried is put away";
  EXPECT_EQ(p.player->currentWeaponName(), "");
  EXPECT_EQ(p.player->currentWeaponAmmoCount(), 0);
  EXPECT_FALSE(p.eye->transform().Find("LaserPistol")->gameObject().activeSelf());
}

TEST(Weapon, StatesSetTheRestPoseAndKicksSpringBack) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer({}, {"Pistol"});
  fw::Weapon* pistol = p.eye->transform().Find("Pistol")->gameObject().GetComponent<fw::Weapon>();
  pistol->positionOffset = {0.2f, -0.2f, 0.4f};
  // Each state holds a position and a rotation. The values differ between the two states and from
  // the offsets, so each spring reading shows which one is in force.
  pistol->states = {{"Reload", {0.2f, -0.5f, 0.4f}, {30, 0, 10}}, {"Reload2", {0.2f, -0.3f, 0.4f}, {0, 0, 20}}};
  p.inventory->TryGiveItem(BankType("Pistol", 12));
  Hold(w, p, "Pistol");
  w.Seconds(1);
  EXPECT_NEAR(pistol->springPosition().y, -0.2f, 1e-3f) << "taken out, it settles at its offsets";

  pistol->SetState("Reload", true);
  pistol->SetState("Reload2", true);
  w.Seconds(2);
  EXPECT_NEAR(pistol->springRotation().z, 20, 0.01f) << "the last enabled state in list order wins";
  pistol->SetState("Reload", false);
  // Written after the state change, because enabling or disabling a state sets the offsets itself.
  // Refresh then takes them as they stand: the roll goes to 0 although Reload2 is still enabled,
  // while the height keeps that state's -0.3.
  pistol->rotationOffset.z = 0;  // the roll offset
  pistol->Refresh();
  w.Seconds(2);
  EXPECT_NEAR(pistol->springRotation().z, 0, 0.01f) << "a refresh makes the springs rest at the offsets as they are";
  EXPECT_NEAR(pistol->springPosition().y, -0.3f, 1e-3f);

  pistol->AddForce({0, 0.05f, 0}, {5, 0, 0});
  // Three frames catch the kick while it is still visible; the two seconds after it are for the
  // springs to come to rest again.
  w.Frames(3);
  EXPECT_GT(pistol->springPosition().y, -0.3f + 0.02f) << "a kick moves the model";
  w.Seconds(2);
  EXPECT_NEAR(pistol->springPosition().y, -0.3f, 1e-3f) << "and the spring brings it back";
  EXPECT_NEAR(p.eye->transform().Find("Pistol")->localPosition().y, -0.3f, 0.02f) << "the model shows the springs";
}

}  // namespace
