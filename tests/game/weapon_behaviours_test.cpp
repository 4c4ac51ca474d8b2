// The game's own behaviours on the player's weapons: offset spawns aimed at the crosshair, the
// travelling projectiles and grenades with their blasts, the scope, the two-stage rifle reload, the
// muzzle flash kept attached, the bullets' Damage bonus, and the speed of firing under the power-up
// and the rune.

#include "engine/animation/legacy_animation.h"
#include "engine/physics/rigidbody.h"
#include "engine/render_data/camera.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/simple_crosshair.h"
#include "framework/weapons/effect_bullet.h"
#include "framework/weapons/explosion.h"
#include "framework/weapons/weapon.h"
#include "framework/weapons/weapon_handler.h"
#include "framework/weapons/weapon_reloader.h"
#include "game/player/apply_skill_points.h"
#include "game/player/fp_rifle_reloader.h"
#include "game/player/fp_weapon_shooter_extended.h"
#include "game/player/my_fp_controler.h"
#include "game/player/player_projectile.h"
#include "game/player/sniper_script.h"
#include "game/player/ultra_speed_modifier.h"
#include "arsenal_fixture.h"

namespace {

using namespace gametest;
using W = game::WeaponTypes;

// Starts with every weapon in the inventory, so a test can reach a weapon's components by name
// even before it is drawn.
class WeaponBehavioursTest : public RangeTest {
protected:
  void SetUp() override { OpenWithEveryWeapon(); }
  // Skips empty entries and gives null when no weapon has the name. Several callers use the result
  // unchecked, so a misspelt name there crashes instead of failing a check.
  fw::Weapon* WeaponNamed(const std::string& name) {
    for (const auto& weapon : player->weaponHandler()->weapons()) {
      if (weapon && weapon->gameObject().name() == name) return weapon.get();
    }
    return nullptr;
  }
  Vector3 Eye() { return player->camera()->position(); }
  Vector3 Ahead() { return player->camera()->forward(); }
  // Two frames, because the release of a press made in the same frame takes a frame of its own.
  void Tap(const char* button) {
    Rig().PressButton(button);
    Rig().ReleaseButton(button);
    game.Frames(2);
  }
  // Leaves out objects that are inactive or already marked for destruction, so a grenade that has
  // just burst no longer counts.
  int Count(const char* name) {
    int n = 0;
    game.world.VisitObjects([&](GameObject& o) {
      n += o.name() == name && o.activeInHierarchy() && !o.isMarkedForDestroy();
      return true;
    });
    return n;
  }
};

TEST_F(WeaponBehavioursTest, OffsetShotsStartBesideTheEyeOrAtACloseWallAndFlyAtTheCrosshair) {
  Hold("PlasmaRifle");
  auto* shooter = WeaponNamed("PlasmaRifle")->GetComponent<game::FPWeaponShooter_Extended>();
  ASSERT_NE(shooter, nullptr);
  // A copy, because the shooter's own offset is set to zero further down.
  const Vector3 offset = shooter->projectileOffset;
  // The wall further down stands 0.5 m ahead. A shorter offset would not reach it, and the blocked
  // case would test nothing.
  ASSERT_GT(offset.z, 0.5f);
  const Quaternion eyeTurn = player->camera()->transform().rotation();

  // A target far ahead: the shot starts at the offset and is turned to the point under the crosshair.
  EnemyAhead(20);
  // The position is asked for before the blocked flag and the rotation in each part of this test,
  // so keep that order when adding checks.
  const Vector3 start = shooter->FirePosition();
  EXPECT_FALSE(shooter->blockedSpawnPosition());
  EXPECT_NEAR(math::Distance(start, Eye() + eyeTurn * offset), 0, 1e-4f);
  const Quaternion aim = shooter->FireRotation();
  // The enemy's centre is 20 m away and its surface half a metre nearer, so the eye's ray ends at
  // 19.5 m.
  const Vector3 crosshairPoint = Eye() + Ahead() * (20 - 0.5f);  // the enemy's near face
  EXPECT_LT(math::Angle(aim * math::kForward, crosshairPoint - start), 0.5f) << "aimed at the point the eye looks at";
  EXPECT_GT(math::Angle(aim * math::kForward, Ahead()), 0.1f) << "which is not straight ahead from beside the eye";

  // A wall half a metre ahead, closer than the offset reaches: the shot starts on the wall, unturned.
  WallAhead(0.5f);
  const Vector3 blocked = shooter->FirePosition();
  EXPECT_TRUE(shooter->blockedSpawnPosition());
  EXPECT_NEAR(math::Distance(blocked, Eye() + Ahead() * 0.5f), 0, 1e-3f);
  EXPECT_LT(math::Angle(shooter->FireRotation() * math::kForward, Ahead()), 1e-3f) << "the spawn point's own rotation";

  // No offset: no wall test, no turn; the shot starts at the spawn point itself.
  shooter->projectileOffset = {0, 0, 0};
  EXPECT_NEAR(math::Distance(shooter->FirePosition(), Eye()), 0, 1e-5f);
  EXPECT_FALSE(shooter->blockedSpawnPosition());
  EXPECT_LT(math::Angle(shooter->FireRotation() * math::kForward, Ahead()), 1e-3f);
}

TEST_F(WeaponBehavioursTest, AFastProjectileStillStrikesAThinWallAndBurstsThere) {
  fw::DamageHandler* behind = EnemyAhead(12);
  WallAhead(6, 0.05f);
  // The Ref turns false once the object is destroyed, which a plain pointer would not do.
  Ref<GameObject> ball = game.Place("projectiles/plasma_ball", Eye());
  ball->transform().SetRotation(player->camera()->transform().rotation());
  // One step of 16.7 m would also carry it past the enemy at 12 m, so testing only the end
  // positions would miss both.
  ball->GetComponent<game::PlayerProjectile>()->speed = 1000;  // 16 metres a frame, through the wall in one step
  game.Frames(1);
  EXPECT_FALSE(ball) << "gone at the first thing it met; it started inside the player, who is no obstacle";
  GameObject* burst = game.world.Find("PlasmaBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(math::Distance(burst->transform().position(), Eye() + Ahead() * 6.0f), 0, 0.3f) << "at the wall";
  // Gives the burst a frame in which it could do harm before the enemy's health is read.
  game.Frames(1);
  EXPECT_FLOAT_EQ(behind->currentHealth, behind->maxHealth) << "the wall took it: nothing behind is hurt";
}

TEST_F(WeaponBehavioursTest, BlastsHurtEachBodyNearOnceAndSpareThePlayer) {
  const Vector3 centre = player->position() + Vector3(0, 0, 3);
  // Hangs any number of colliders under a single damage handler, so a blast can meet the same body
  // several times.
  auto body = [&](Vector3 at, int colliders) {
    GameObject* o = game.world.CreateObject("Target");
    o->transform().SetPosition(at);
    for (int i = 0; i < colliders; ++i) {
      GameObject* part = game.world.CreateObject("Part", &o->transform());
      part->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    auto* handler = o->AddComponent<fw::DamageHandler>();
    handler->maxHealth = handler->currentHealth = 1000;
    return handler;
  };
  fw::DamageHandler* near = body(centre + Vector3(1, 0, 0), 3);
  fw::DamageHandler* edge = body(centre + Vector3(0, 0, 3), 1);
  fw::DamageHandler* far = body(centre + Vector3(0, 0, 6), 1);
  GameObject* crate = game.world.CreateObject("Crate");
  crate->transform().SetPosition(centre + Vector3(-1.5f, 0, 0));
  // The crate has no damage handler, so it is pushed but not among the two struck. Without
  // gravity, its speed comes from the blast alone.
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>()->useGravity = false;
  const float playerHealth = player->health();
  GameObject* blast = game.Place("projectiles/grenade_blast", centre);
  auto* explosion = blast->GetComponent<fw::Explosion>();
  game.Frames(1);
  const float difficulty = 1.5f;  // a new game's Easy
  EXPECT_EQ(explosion->handlersStruck(), 2);
  // At 1 m this is 90 * 0.875 * 1.5 = 118.1, and at 3 m below 90 * 0.625 * 1.5 = 84.4. Counting
  // all three colliders would take about 354.
  EXPECT_NEAR(near->maxHealth - near->currentHealth, 90 * (1 - 0.5f * 1 / 4) * difficulty, 0.5f) << "once, for three colliders";
  EXPECT_NEAR(edge->maxHealth - edge->currentHealth, 90 * (1 - 0.5f * 3 / 4) * difficulty, 0.5f);
  EXPECT_FLOAT_EQ(far->currentHealth, far->maxHealth);
  EXPECT_FLOAT_EQ(player->health(), playerHealth) << "three metres from the player's own blast, unhurt";
  // The crate lies at -1.5 on x from the centre, so away from it means a negative speed.
  EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().x, -0.5f) << "pushed away from the centre";
  game.Seconds(0.7f);
  EXPECT_EQ(game.world.Find("GrenadeBlast"), nullptr) << "the blast clears itself away";
}

TEST_F(WeaponBehavioursTest, AThrownGrenadeFliesAheadAndBurstsOnWhatItStrikes) {
  Hold("GrenadeThrower");
  fw::DamageHandler* enemy = EnemyAhead(5);
  Rig().PressButton("Attack");
  game.Frames(2);
  Rig().ReleaseButton("Attack");
  EXPECT_EQ(Loaded("GrenadeThrower"), 3);
  ASSERT_EQ(Count("ThrownGrenade"), 1);
  // Held by Ref because the grenade may be destroyed during the frames that follow; the assertion
  // below tests it before use.
  Ref<GameObject> grenade = game.world.Find("ThrownGrenade");
  game.Frames(3);
  ASSERT_TRUE(grenade);
  const Vector3 v = grenade->GetComponent<Rigidbody>()->velocity();
  // Only the level part of the velocity is measured, since gravity keeps changing the vertical
  // one.
  EXPECT_GT(math::Magnitude(Vector3(v.x, 0, v.z)), 5) << "pushed along its own forward axis when it set off";
  game.Seconds(1.5f);
  EXPECT_EQ(Count("ThrownGrenade"), 0) << "it burst";
  EXPECT_LT(enemy->currentHealth, enemy->maxHealth);
}

TEST_F(WeaponBehavioursTest, TheScopeNarrowsTheViewAndSwaysUnlessCrouchedAndGivesItAllBack) {
  Hold("PlasmaRifle");
  fw::FirstPersonCamera& eye = *player->camera();
  auto* cross = eye.GetComponent<fw::SimpleCrosshair>();
  auto* scope = WeaponNamed("PlasmaRifle")->GetComponent<game::SniperScript>();
  Transform& model = WeaponNamed("PlasmaRifle")->model();
  // Copied before zooming, to be compared each time the plain view should be back.
  const AssetRef<Texture> normal = cross->texture;
  Rig().PressButton("Zoom");
  game.Frames(1);
  EXPECT_TRUE(scope->scoped());
  EXPECT_EQ(model.localScale(), Vector3(0, 0, 0)) << "the rifle is out of the way";
  EXPECT_EQ(cross->texture->assetName(), "ui/scope");
  EXPECT_TRUE(cross->visible()) << "the scope's picture stays while zooming";
  EXPECT_FLOAT_EQ(eye.renderingFieldOfView, scope->xFOV);
  EXPECT_FLOAT_EQ(eye.engineCamera()->fieldOfView, scope->xFOV);
  EXPECT_FLOAT_EQ(eye.shakeSpeed, 0.2f);
  EXPECT_EQ(eye.shakeAmplitude, Vector3(10, 2, 0));
  Rig().ReleaseButton("Zoom");
  game.Frames(2);
  EXPECT_EQ(model.localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(cross->texture, normal);
  EXPECT_FLOAT_EQ(eye.renderingFieldOfView, 60);
  EXPECT_FLOAT_EQ(eye.shakeSpeed, 0) << "the sway the camera had before the scope";

  Rig().PressButton("Crouch");
  Rig().PressButton("Zoom");
  game.Frames(2);
  EXPECT_FLOAT_EQ(eye.renderingFieldOfView, scope->xFOV);
  EXPECT_FLOAT_EQ(eye.shakeSpeed, 0) << "crouched, the scope holds still";
  // Only Crouch is let go. Zoom stays held through the reload and the weapon change below, and
  // both parts depend on that.
  Rig().ReleaseButton("Crouch");

  // Reloading while zoomed shows the rifle and the plain view.
  player->inventory()->GetUnitBank("PlasmaRifle")->count = 10;
  std::vector<ContentError> errors;
  player->inventory()->TryGiveUnits(Content().GetAsset<fw::ItemType>("PlasmaCells", errors), 30);
  Tap("Reload");
  ASSERT_TRUE(player->reload.active());
  EXPECT_EQ(model.localScale(), Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(eye.renderingFieldOfView, 60);
  EXPECT_EQ(cross->texture, normal);
  // Long enough for the reload to end; with Zoom still held the scope then comes back by itself,
  // as the next check requires.
  game.Seconds(2);

  // Put away while scoped: the next weapon sees the plain view.
  ASSERT_TRUE(scope->scoped());
  Hold("Pistol");
  EXPECT_FLOAT_EQ(eye.renderingFieldOfView, 60);
  EXPECT_EQ(cross->texture, normal);
  EXPECT_TRUE(cross->hideOnZoom);
  Rig().ReleaseButton("Zoom");
}

TEST_F(WeaponBehavioursTest, TheRifleReloadLiftsTurnsToItsSecondPoseAndSettles) {
  Hold("Machinegun");
  fw::Weapon& rifle = *WeaponNamed("Machinegun");
  auto* reloader = rifle.GetComponent<game::FPRifleReloader>();
  ASSERT_NE(reloader, nullptr);
  std::vector<ContentError> errors;
  auto rounds = Content().GetAsset<fw::ItemType>("RifleRounds", errors);
  // Leaves 3 rounds loaded and plenty to spare, then taps Reload. The tap already runs two frames,
  // which is why the frame count below begins at 2.
  auto start = [&] {
    player->inventory()->GetUnitBank("Machinegun")->count = 3;
    player->inventory()->TryGiveUnits(rounds, 100);
    Tap("Reload");
    ASSERT_TRUE(player->reload.active());
  };
  start();
  std::vector<std::pair<int, std::string>> poses;  // frame, pose
  std::string last;
  for (int frame = 2; frame <= 120; ++frame) {
    // About 0.23 seconds in. The repeated start must neither delay the poses nor add to them,
    // which the list of three checks.
    if (frame == 14) reloader->OnStart_Reload();  // a second start in the first 0.4 seconds
    game.Frames(1);
    // The second pose is asked for first, so it is the one recorded if both states are on
    // together.
    const std::string pose = rifle.StateEnabled("Reload2") ? "Reload2" : rifle.StateEnabled("Reload") ? "Reload" : "rest";
    // Only changes are recorded, so a pose that flickered or came back would make the list longer
    // than three.
    if (pose != last) poses.emplace_back(frame, pose);
    last = pose;
  }
  // Reload from the press; the second pose 0.95 s in (0.4 + 0.4 + 0.15), at rest 0.45 s later.
  ASSERT_EQ(poses.size(), 3u);
  EXPECT_EQ(poses[0].second, "Reload");
  EXPECT_EQ(poses[1].second, "Reload2");
  // 0.95 seconds is 57 frames and the further 0.45 is 27, giving 84 for the return to rest; two
  // frames either way are allowed.
  EXPECT_NEAR(poses[1].first, 2 + 57, 2);
  EXPECT_EQ(poses[2].second, "rest");
  EXPECT_NEAR(poses[2].first, 2 + 84, 2);
  EXPECT_FLOAT_EQ(rifle.rotationOffset.z, 0) << "the second pose has no roll";
  EXPECT_EQ(Loaded("Machinegun"), 40) << "the framework's refill, once";

  // Cut short in the second pose by a weapon change: the rifle is not left in it.
  start();
  // With the tap's two frames this is about 1.08 seconds in, between the second pose at 0.95 and
  // rest at 1.4.
  game.Seconds(1.05f);
  ASSERT_TRUE(rifle.StateEnabled("Reload2"));
  Hold("Pistol");
  // Runs past the moment at which the uninterrupted reload would have settled, so a late step of
  // it would show up here.
  game.Seconds(0.5f);
  EXPECT_FALSE(rifle.StateEnabled("Reload2"));
  EXPECT_FALSE(rifle.StateEnabled("Reload"));
  EXPECT_EQ(Loaded("Machinegun"), 3) << "a reload cut short refills nothing";
}

TEST_F(WeaponBehavioursTest, AFlashTakenAwayIsTheWeaponsChildAgainFromItsSecondDrawOn) {
  fw::Weapon& shotgun = *WeaponNamed("SuperShotgun");
  GameObject& flash = shotgun.transform().Find("SuperShotgunMuzzleFlash")->gameObject();
  // Taken off the weapon before its first draw, so only the weapon's own behaviour can put it
  // back.
  flash.transform().SetParent(nullptr);
  Hold("SuperShotgun");
  EXPECT_EQ(flash.transform().parent(), nullptr) << "the first draw only marks the weapon as drawn";
  Hold("Pistol");
  Hold("SuperShotgun");
  EXPECT_EQ(flash.transform().parent(), &shotgun.transform());
}

TEST_F(WeaponBehavioursTest, HeavyRoundsAddTheirOwnDamageBonusOnTopOfEveryBullets) {
  GameWorld::Manager().skills[game::Skills::Damage] = 5;
  // Both rounds are placed 10 m above the eye, away from the player and the range.
  GameObject* round = game.Place("projectiles/magnum_round", Eye() + Vector3(0, 10, 0));
  GameObject* plain = game.Place("projectiles/rifle_round", Eye() + Vector3(0, 10, 0));
  game.Frames(1);
  // 35 + 1.0 + 1.5 = 37.5: the bonus shared with the plain round and the heavy round's own are
  // added side by side.
  EXPECT_FLOAT_EQ(round->GetComponent<fw::EffectBullet>()->damage, 35 + 0.2f * 5 + 0.3f * 5);
  EXPECT_FLOAT_EQ(plain->GetComponent<fw::EffectBullet>()->damage, 7 + 0.2f * 5) << "level 5 adds 1.0 to every bullet";
}

TEST_F(WeaponBehavioursTest, ThePowerUpAndTheRuneQuickenFiringFromTheIntervalsFirstRead) {
  fw::WeaponShooter& shooter = *WeaponNamed("Pistol")->GetComponent<fw::WeaponShooter>();
  // The base intervals are set before the weapon is first drawn, as they have to be in place
  // before they are first read.
  shooter.firingRate = 0.2f;
  shooter.tapFiringRate = 0.3f;
  Hold("Pistol");
  game::GameManager& manager = GameWorld::Manager();
  struct Case {
    bool rune;
    game::PowerUpTypes powerUp;
    float held, tap;
  };
  // The rune takes off 0.02 first and the Speed power-up then halves the rest: (0.2 - 0.02) / 2 =
  // 0.09. The last rows return to 0.2 and 0.3, so each result comes from the base values and not
  // from the case before.
  const Case cases[] = {{true, game::PowerUpTypes::None, 0.18f, 0.28f},
                        {true, game::PowerUpTypes::Speed, 0.09f, 0.14f},
                        {false, game::PowerUpTypes::Speed, 0.1f, 0.15f},
                        {false, game::PowerUpTypes::Damage, 0.2f, 0.3f},
                        {false, game::PowerUpTypes::None, 0.2f, 0.3f}};
  for (const Case& c : cases) {
    manager.hasFastFingersRune = c.rune;
    manager.SetCurrentPowerup(c.powerUp);
    game.Frames(1);
    EXPECT_NEAR(shooter.firingRate, c.held, 1e-6f) << c.rune << " " << static_cast<int>(c.powerUp);
    EXPECT_NEAR(shooter.tapFiringRate, c.tap, 1e-6f) << c.rune << " " << static_cast<int>(c.powerUp);
  }
}

TEST_F(WeaponBehavioursTest, TheShotgunPumpsAtEachShotAndFasterUnderThePowerUp) {
  Hold("Shotgun01");
  auto* pump = WeaponNamed("Shotgun01")->GetComponentInChildren<LegacyAnimation>();
  ASSERT_NE(pump, nullptr);
  EXPECT_FALSE(pump->IsPlaying("ShotgunFire"));
  Rig().PressButton("Attack");
  game.Frames(2);
  Rig().ReleaseButton("Attack");
  EXPECT_TRUE(pump->IsPlaying("ShotgunFire")) << "the shot plays the pump";
  game::GameManager& manager = GameWorld::Manager();
  struct Case {
    bool rune;
    game::PowerUpTypes powerUp;
    float speed;
  };
  // Here the doubling comes first and the rune adds 0.1 afterwards: 1 * 2 + 0.1 = 2.1, not 2.2.
  for (const Case& c : {Case{false, game::PowerUpTypes::None, 1}, Case{false, game::PowerUpTypes::Speed, 2},
                        Case{true, game::PowerUpTypes::Speed, 2.1f}, Case{true, game::PowerUpTypes::None, 1.1f}}) {
    manager.hasFastFingersRune = c.rune;
    manager.SetCurrentPowerup(c.powerUp);
    game.Frames(1);
    EXPECT_FLOAT_EQ(pump->state("ShotgunFire")->speed, c.speed);
  }
}

// The Speed skill on the acceleration setting, from the controller and from ApplySkillPoints.
TEST(SpeedSkill, BothBehavioursOnOnePlayerAddTheBonusTwice) {
  GameWorld game;
  // A scene made in code with nothing but the manager, which holds the skill levels that both
  // behaviours read.
  game.scenes().code["Empty"] = [](World& w) { w.CreateObject("GameManager")->AddComponent<game::GameManager>(); };
  game.Load("Empty");
  // Set before the body is made, because the controller takes its bonus as it wakes.
  GameWorld::Manager().skills[game::Skills::Speed] = 10;
  game.world.BeginBuild();
  GameObject* body = game.world.CreateObject("Body");
  body->AddComponent<CapsuleCollider>();
  auto* controller = body->AddComponent<game::MyFpControler>();
  // Assigned before Wake, so the bonus is added to this value: 0.17 + 0.08 = 0.25 at level 10.
  controller->motorAcceleration = 0.17f;
  body->AddComponent<game::ApplySkillPoints>();
  game.world.EndBuild();
  game.world.Wake(*body);
  EXPECT_NEAR(controller->motorAcceleration, 0.25f, 1e-6f) << "the controller's own bonus on creation";
  // Stops just short of half a second, to show that the second bonus has not come yet; the next
  // step ends at 0.55 seconds, past it.
  game.Seconds(0.45f);
  EXPECT_NEAR(controller->motorAcceleration, 0.25f, 1e-6f);
  game.Seconds(0.1f);
  EXPECT_NEAR(controller->motorAcceleration, 0.33f, 1e-6f) << "half a second later, the same again";
}

}  // namespace
