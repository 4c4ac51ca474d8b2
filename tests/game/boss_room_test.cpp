/*
 * Plays a boss fight from the player's entry to the portal that appears after the win. The fixture
 * builds the boss and portal as templates and hands them to BossFightInitialize, which brings in a
 * copy of the boss when the player enters, and of the portal some time after the death. The tests
 * act through the player's position and through Damage, then look at the manager, the health bar,
 * the stored setting and the number of copies.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ai/strafe_shoot_ai.h"
#include "game/encounters/boss_damage_handler.h"
#include "game/encounters/boss_fight_initialize.h"
#include "game/encounters/boss_health.h"
#include "game/flow/settings_x.h"

namespace {

using namespace enemytest;

// A boss that does nothing but count the phase-two messages it is sent.
class PatientBoss : public game::StrafeShootAI {
  UC_COMPONENT(PatientBoss, game::StrafeShootAI)

public:
  int phase2Messages = 0;
  // Does not call the base class, so the message changes nothing but the counter.
  void Phase2Reached() override { ++phase2Messages; }
};

// Holds the arena and plain pointers to the objects made in it. The trigger covers z -6 to 6, so
// the player at z -20 starts outside and nothing begins until Enter.
struct BossRoom {
  Arena arena;
  game::GameManager* manager = nullptr;
  game::BossHealth* bar = nullptr;
  game::BossFightInitialize* fight = nullptr;
  GameObject* portal = nullptr;
  AssetRef<Texture> pictures[2];

  BossRoom(game::Difficulty difficulty = game::Difficulty::Hard) {
    manager = arena.AddGameManager(difficulty, {0, 0, 20});
    arena.AddPlayer({0, 1, -20});

    GameObject* hud = arena.world.CreateObject("BossHealth");
    bar = hud->AddComponent<game::BossHealth>();
    bar->healthSlider = hud->AddComponent<Slider>();
    bar->currentbossImage = arena.world.CreateObject("Picture", &hud->transform())->AddComponent<Image>();
    // Each entry gets a texture of its own, so comparing pointers tells which picture is shown.
    for (auto& picture : pictures) picture = AssetRef<Texture>(std::make_shared<Texture>());
    bar->bossImage = {pictures[0], pictures[1]};
    // Hidden at first, so an active bar shows that the fight switched it on.
    hud->SetActive(false);
    manager->bossHealthUI = bar;

    GameObject* boss = arena.AddLibraryTemplate("Boss");
    // A kinematic body is not moved by gravity or contacts, so the boss stays where it was brought
    // in.
    boss->AddComponent<Rigidbody>()->isKinematic = true;
    auto* health = boss->AddComponent<game::BossDamageHandler>();
    // The base value before scaling. On Hard it becomes (100 + 20) * 3 = 360, the figure on which
    // the hits in the tests are based.
    health->maxHealth = 100;
    health->shouldSpawnBloodDecal = false;
    boss->AddComponent<PatientBoss>();
    portal = arena.AddLibraryTemplate("Portal");

    GameObject* room = arena.world.CreateObject("BossRoom");
    room->transform().SetPosition({0, 2, 0});
    room->AddComponent<BoxCollider>()->isTrigger = true;
    room->GetComponent<BoxCollider>()->size = {12, 4, 12};
    GameObject* spot = arena.world.CreateObject("SpawnPoint", &room->transform());
    // Relative to the room at y 2, this puts the boss at (0, 0, 4) in the world.
    spot->transform().SetLocalPosition({0, -2, 4});
    fight = room->AddComponent<game::BossFightInitialize>();
    fight->boss = boss;
    fight->spawnPoint = &spot->transform();
    fight->bossPortal = portal;
    // Picks the second picture, so a bar that always showed the first would fail.
    fight->bossImageIndex = 1;
    fight->bossSaveKey = "SecondBossBeaten";
  }

  // Jumps to the middle of the trigger and gives it two frames to respond.
  void Enter() {
    arena.player().MoveTo({0, 1, 0});
    arena.Frames(2);
  }
  int PortalsBrought() {
    int count = 0;
    arena.world.VisitObjects([&](GameObject& o) {
      // The visit also meets the template, which has the same name, so only objects that are not
      // templates count.
      count += o.name() == "Portal" && !o.isTemplate();
      return true;
    });
    return count;
  }
};

TEST(BossRoom, TheFightStartsOnceWithAFullBarAndTheBossesPicture) {
  BossRoom room;
  room.arena.Frames(5);
  EXPECT_FALSE(room.fight->fighting()) << "no boss before anyone enters";
  room.Enter();
  // Empty until the boss has been brought in, so it is checked before the lines below use it.
  ASSERT_TRUE(room.fight->bossHealth);
  EXPECT_TRUE(room.manager->inCombat()) << "the doors lock";
  EXPECT_FLOAT_EQ(room.fight->bossHealth->maxHealth, (100 + 20) * 3) << "scaled as it was brought in";
  EXPECT_EQ(room.fight->bossHealth->transform().position(), Vector3(0, 0, 4));
  EXPECT_TRUE(room.bar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(room.bar->healthSlider->maxValue(), 360);
  EXPECT_FLOAT_EQ(room.bar->healthSlider->value(), 360) << "a fresh boss shows a full bar";
  EXPECT_EQ(room.bar->currentbossImage->picture.get(), room.pictures[1].get());

  // Leaving first makes the next call a real second entry, which must not bring in another boss.
  room.arena.player().MoveTo({0, 1, -20});
  room.arena.Frames(2);
  room.Enter();
  int bosses = 0;
  room.arena.world.VisitObjects([&](GameObject& o) {
    bosses += o.name() == "Boss" && !o.isTemplate();
    return true;
  });
  EXPECT_EQ(bosses, 1) << "entering again brings no second boss";

  // 360 less 60 leaves 300, and one frame is run before the bar is read.
  room.fight->bossHealth->Damage(fw::DamageInfo(60, nullptr));
  room.arena.Frames(1);
  EXPECT_FLOAT_EQ(room.bar->healthSlider->value(), 300) << "the bar follows the boss";
}

// Each case gets a fresh room, as the message goes out once per boss. With 360 health the half is
// 180.
TEST(BossRoom, HalfHealthIsAnnouncedOnceAndNeverToADeadBoss) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    int messages;
  };
  const Case cases[] = {
      {"one hit across the half", {200}, 1},
      {"exactly half", {180}, 1},
      {"just above half, then below, then lower", {179, 2, 50}, 1},
      {"from full to dead in one hit", {360}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossRoom room;
    room.Enter();
    auto* boss = room.fight->bossHealth->GetComponent<PatientBoss>();
    // No frame runs between the hits or before the check, so the message has to be sent from
    // within Damage.
    for (float hit : c.hits) room.fight->bossHealth->Damage(fw::DamageInfo(hit, nullptr));
    EXPECT_EQ(boss->phase2Messages, c.messages);
  }
}

// Goes through both kinds of death, since each must store the win and bring the portal in the same
// order.
TEST(BossRoom, TheBeatenBossIsStoredBeforeTheWaitAndThePortalComesOnlyAfter) {
  for (const bool burst : {false, true}) {
    SCOPED_TRACE(burst ? "shot down to gore" : "an ordinary death");
    BossRoom room;
    room.Enter();
    room.arena.Seconds(1);
    EXPECT_EQ(room.PortalsBrought(), 0);
    // 360 takes exactly the full health, while 1000 goes far beyond it and bursts the boss.
    room.fight->bossHealth->Damage(fw::DamageInfo(burst ? 1000 : 360, nullptr));
    room.arena.Frames(2);
    // Two frames after the death the win is already stored, while the doors are still shut and no
    // portal exists.
    EXPECT_TRUE(game::SettingsX::GetBool(room.arena.world.settings(), "SecondBossBeaten"));
    EXPECT_FALSE(room.bar->gameObject().activeSelf()) << "the bar is gone";
    EXPECT_TRUE(room.manager->inCombat()) << "the doors stay shut through the wait";
    EXPECT_EQ(room.PortalsBrought(), 0);
    room.arena.Seconds(2);
    EXPECT_FALSE(room.manager->inCombat());
    EXPECT_EQ(room.PortalsBrought(), 1) << "the exit appears after the wait";
    // Three more seconds would show a second portal if the wait were started twice.
    room.arena.Seconds(3);
    EXPECT_EQ(room.PortalsBrought(), 1) << "and only once";
  }
}

}  // namespace
