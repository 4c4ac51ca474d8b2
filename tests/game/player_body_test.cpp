// The game's rules inside the player's body: what a hit costs, health and armour on creation, the
// movement acceleration and the bullets' damage bonus.

#include "engine/physics/collider.h"
#include "framework/damage/damage_info.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/player/local_player.h"
#include "framework/weapons/effect_bullet.h"
#include "game/player/my_fp_controler.h"
#include "game/player/my_player_damage_handler.h"
#include "game/player/player_body_rules.h"
#include "game_fixture.h"

namespace {

using namespace gametest;
using game::Difficulty;
using game::GameManager;
using game::Skills;

// A world with a game manager and nothing else, for rules that only read the record.
class BodyRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The scene is built by code under the name "Empty" and has to be registered before Load asks
    // for it.
    game.scenes().code["Empty"] = [](World& w) { w.CreateObject("GameManager")->AddComponent<GameManager>(); };
    game.Load("Empty");
    manager = &GameWorld::Manager();
  }
  // Health starts at its maximum, but armour is set apart from its own maximum and may exceed it,
  // which the invulnerability test uses.
  fw::PlayerDamageHandler* Body(const char* tag, float health, float armor, float maxArmor) {
    GameObject* o = game.world.CreateObject("Body");
    o->SetTag(tag);
    auto* body = o->AddComponent<fw::PlayerDamageHandler>();
    body->maxHealth = body->currentHealth = health;
    body->armor = armor;
    body->maxArmor = maxArmor;
    return body;
  }

  GameWorld game;
  GameManager* manager = nullptr;
};

TEST_F(BodyRulesTest, AHitIsScaledByDifficultyDefenseAndRunesBeforeArmourTakesItsShare) {
  struct Case {
    const char* what;
    Difficulty difficulty;
    int defense;
    bool heavyArmor;
    float hit, armor, maxArmor;
    // The health column is the amount lost and the armour column the amount left, so they are
    // compared in different ways below.
    float healthLost, armorLeft;
  };
  // The difficulty rows give factors of 1, 1.5, 2, 3 and 6 on a hit of 10, and a value outside the
  // list counts as 1. Defense 10 would take 2 from a hit of 1, but the cost is held at 1. Armour
  // gives up a point for each point it takes: 12 against a hit of 10 leaves 2 and costs no health.
  const Case cases[] = {
      {"very easy, no armour", Difficulty::VeryEasy, 0, false, 10, 0, 50, 10, 0},
      {"easy", Difficulty::Easy, 0, false, 10, 0, 50, 15, 0},
      {"normal", Difficulty::Normal, 0, false, 10, 0, 50, 20, 0},
      {"hard", Difficulty::Hard, 0, false, 10, 0, 50, 30, 0},
      {"nightmare", Difficulty::Nightmare, 0, false, 10, 0, 50, 60, 0},
      {"a difficulty outside the list", static_cast<Difficulty>(9), 0, false, 10, 0, 50, 10, 0},
      {"defense 10 on a hit of 1 still costs 1", Difficulty::VeryEasy, 10, false, 1, 0, 50, 1, 0},
      {"defense takes 0.2 a level", Difficulty::VeryEasy, 5, false, 10, 0, 50, 9, 0},
      {"heavy armour halves", Difficulty::Normal, 0, true, 10, 0, 50, 10, 0},
      {"a huge hit is held to 100000", Difficulty::Nightmare, 0, false, 1e9f, 0, 50, 100000, 0},
      {"armour 3 takes 3 of 10", Difficulty::VeryEasy, 0, false, 10, 3, 50, 7, 0},
      {"armour 12 takes all of 10", Difficulty::VeryEasy, 0, false, 10, 12, 50, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every setting a row depends on is written again on each pass, and the body is new, so no row
    // inherits anything from the one before.
    manager->selectedDifficulty = c.difficulty;
    manager->skills[Skills::Defense] = c.defense;
    manager->hasHeavyArmorRune = c.heavyArmor;
    // Health is far above the cap of 100000, so the capped hit shows in full instead of being cut
    // short by health running out.
    fw::PlayerDamageHandler* body = Body("Player", 200000, c.armor, c.maxArmor);
    body->Damage(c.hit);
    EXPECT_FLOAT_EQ(200000 - body->currentHealth, c.healthLost);
    EXPECT_FLOAT_EQ(body->armor, c.armorLeft);
  }
}

TEST_F(BodyRulesTest, InvulnerabilityProtectsOnlyThePlayer) {
  manager->selectedDifficulty = Difficulty::Normal;
  manager->SetCurrentPowerup(game::PowerUpTypes::Invulnerability);
  // Armour starts at 80 with a maximum of 50, so the drop to 50 shows that the armour step runs
  // even when the hit has been reduced to nothing.
  fw::PlayerDamageHandler* player = Body("Player", 100, 80, 50);
  fw::PlayerDamageHandler* other = Body("Untagged", 100, 0, 0);
  player->Damage(10);
  other->Damage(10);
  EXPECT_FLOAT_EQ(player->currentHealth, 100);
  EXPECT_FLOAT_EQ(player->armor, 50) << "a hit of nothing still holds armour to its maximum";
  EXPECT_FLOAT_EQ(other->currentHealth, 80) << "everyone else takes the difficulty's hit";
}

TEST_F(BodyRulesTest, SpeedPowerUpWithHeavyArmourAcceleratesTwoOver1Point3AsFast) {
  GameObject* o = game.world.CreateObject("Body");
  o->AddComponent<CapsuleCollider>();
  auto* controller = o->AddComponent<game::MyFpControler>();
  manager->skills[Skills::Speed] = 4;
  const float plain = controller->WalkAcceleration();
  const float plainFree = controller->FreeMoveAcceleration();
  // Speed level 4 adds 0.04, so 0.01 a level, to the motor's acceleration before the factor of
  // 0.1.
  EXPECT_FLOAT_EQ(plain, (controller->motorAcceleration + 0.04f) * 0.1f);
  manager->SetCurrentPowerup(game::PowerUpTypes::Speed);
  manager->hasHeavyArmorRune = true;
  // The power-up doubles and the rune divides by 1.3, which together give about 1.54 times the
  // plain value. Comparing ratios keeps the check independent of the motor's own acceleration.
  EXPECT_FLOAT_EQ(controller->WalkAcceleration() / plain, 2 / 1.3f);
  EXPECT_FLOAT_EQ(controller->FreeMoveAcceleration() / plainFree, 2 / 1.3f);

  // The earlier effects are cleared so that the speed rune is measured alone; the skill stays at
  // level 4 and still gives the 0.04.
  manager->SetCurrentPowerup(game::PowerUpTypes::None);
  manager->hasHeavyArmorRune = false;
  manager->hasPlusSpeedRune = true;
  const float A = controller->motorAcceleration;
  // The rune adds 1% of the motor's acceleration in both cases, but for walking after the factor
  // of 0.1 and for free movement before it, so walking gains ten times as much. With A = 0.17 the
  // gains are 0.0017 and 0.00017.
  EXPECT_FLOAT_EQ(controller->WalkAcceleration(), (A + 0.04f) * 0.1f + 0.01f * A) << "walking adds the rune after";
  EXPECT_FLOAT_EQ(controller->FreeMoveAcceleration(), (A + 0.04f + 0.01f * A) * 0.1f) << "free movement before";
}

TEST_F(BodyRulesTest, TheSpeedSkillRaisesTheAccelerationOnceWhenTheControllerIsMade) {
  manager->skills[Skills::Speed] = 10;
  // The object is built first and woken by hand afterwards, so the authored 0.17 is in place when
  // the skill is applied. Assigned after waking, it would overwrite the raised value. Level 10
  // adds 0.08, which is 0.008 a level and not the 0.01 added when the acceleration is read.
  game.world.BeginBuild();
  GameObject* o = game.world.CreateObject("Body");
  o->AddComponent<CapsuleCollider>();
  o->AddComponent<game::MyFpControler>()->motorAcceleration = 0.17f;
  game.world.EndBuild();
  game.world.Wake(*o);
  EXPECT_NEAR(o->GetComponent<game::MyFpControler>()->motorAcceleration, 0.25f, 1e-6f);
}

TEST_F(BodyRulesTest, TheDamageSkillAddsToEveryEffectBullet) {
  manager->skills[Skills::Damage] = 5;
  GameObject* bullet = game.world.CreateObject("Bullet");
  bullet->AddComponent<fw::EffectBullet>()->damage = 10;
  // The base damage is set right after the component is added, and the bonus shows after one
  // frame.
  game.Frames(1);
  EXPECT_FLOAT_EQ(bullet->GetComponent<fw::EffectBullet>()->damage, 11) << "0.2 a level: level 5 adds 1.0";
}

// Health and armour when the player's handler is made, from the skills and what the last floor left.
TEST(PlayerPreparation, SkillsRaiseTheMaximumsAndCarriedValuesComeBackAsTheyAre) {
  GameWorld game;
  game.scenes().code["Empty"] = [](World& w) { w.CreateObject("GameManager")->AddComponent<GameManager>(); };
  game.Load("Empty");
  GameManager& m = GameWorld::Manager();
  m.skills[Skills::Health] = 2;
  m.skills[Skills::Armor] = 3;
  // Each call places a new player, which takes its maximums and its carried health and armour from
  // the manager as it stands then. The manager's fields must therefore be set before the call.
  auto prepared = [&] {
    GameObject* player = game.Place("player/player");
    return player->GetComponent<game::MyPlayerDamageHandler>();
  };

  game::MyPlayerDamageHandler* fresh = prepared();
  // Two levels of Health and three of Armor add 5 each, on top of 100 and 50.
  EXPECT_FLOAT_EQ(fresh->maxHealth, 110);
  EXPECT_FLOAT_EQ(fresh->maxArmor, 65);
  EXPECT_FLOAT_EQ(fresh->currentHealth, 110) << "nothing carried: start full";
  EXPECT_FLOAT_EQ(fresh->armor, 65);
  // The first player is destroyed and a frame passes, so it is gone before the second is placed.
  game.world.Destroy(fresh->gameObject());
  game.Frames(1);

  m.previousHealth = 150;  // above the maximum: restored as it is
  m.previousArmor = 0;     // 0 means "start full"
  game::MyPlayerDamageHandler* carried = prepared();
  EXPECT_FLOAT_EQ(carried->currentHealth, 150);
  EXPECT_FLOAT_EQ(carried->armor, 65);
}

TEST(PlayerPreparation, TheKeptPlayerStartsTheNextFloorFullWhenItLeftWithNoArmour) {
  GameWorld game;
  game.Load("Floor");
  game.Seconds(0.5f);
  GameManager& m = GameWorld::Manager();
  fw::LocalPlayer* player = m.localPlayer();
  ASSERT_NE(player, nullptr);
  player->damageHandler()->armor = 0;
  player->SetHealth(40);
  m.MoveToNextFloor(false);
  game.Seconds(0.5f);
  ASSERT_EQ(game.world.activeScene().name, "Floor 2");
  // These checks stop the test before the old pointer is read again, which would be invalid if the
  // player had not survived the change of scene.
  ASSERT_EQ(m.localPlayer(), player) << "the same player goes on to the next floor";
  EXPECT_FLOAT_EQ(player->damageHandler()->armor, player->damageHandler()->maxArmor) << "0 means start full";
  EXPECT_FLOAT_EQ(player->health(), 40) << "what was left is carried as it is";
}

}  // namespace
