/*
 * Checks three ways an enemy hurts the player at close range, each in a fresh arena whose player
 * records the hits it takes. A swing looks for the player at the moment it is called, a weapon
 * volume waits for physics to report contact with the player's trigger, and a charge has its
 * volume switched on only while it runs. The last two therefore need frames to pass after
 * something moves or changes state, while a swing shows its result at once. The damage a player
 * has carried adds up over a test, so later expectations include the earlier hits.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/ai/ai_states.h"
#include "game/ai/charge_ai.h"
#include "game/attacks/charge_attack.h"
#include "game/attacks/melee_animation_events.h"
#include "game/attacks/melee_attack.h"

namespace {

using namespace enemytest;

TEST(MeleeAttacks, ASwingHurtsThePlayerOnceAndGrowsWithTheFloor) {
  Arena arena;
  arena.AddGameManager(game::Difficulty::Easy, {5, 0, 0});
  PlayerBody player = arena.AddPlayer({0, 1, 1});
  // A second collider of the player's, tagged like its body, inside the swing as well.
  GameObject* shield = arena.world.CreateObject("Shield", &player.root->transform());
  shield->SetTag("Player");
  shield->AddComponent<BoxCollider>()->isTrigger = true;

  GameObject* enemy = arena.world.CreateObject("Brute");
  GameObject* club = arena.world.CreateObject("Club", &enemy->transform());
  // The enemy stands at the origin, so the club ends up at (0, 1, 1), exactly on the player's
  // body.
  club->transform().SetLocalPosition({0, 1, 1});
  auto* swing = enemy->AddComponent<game::MeleeAnimationEvents>();
  EXPECT_FLOAT_EQ(swing->damage, 5) << "an authored 0 plus the floor's 5, once on creation";
  swing->damage = 15;  // an authored 10 raised by the floor
  swing->meleeTransform = &club->transform();
  swing->sphereRadius = 1;
  swing->DoMeleeAttack();
  EXPECT_EQ(player.hits->size(), 1u) << "one hit however many of the player's colliders are inside";
  EXPECT_FLOAT_EQ(player.carried(), 15) << "whatever the difficulty; the player's intake scales it later";
  EXPECT_EQ(player.health->source.get(), &enemy->transform());

  swing->boxCheck = true;
  swing->boxDimensions = {1, 1, 1};
  club->transform().SetLocalPosition({0, 1, 3.5f});  // 2.5 from the body: out of reach
  swing->DoMeleeAttack();
  EXPECT_FLOAT_EQ(player.carried(), 15) << "a box that does not reach the player hurts no one";
  // Only the length along z grows, from 1 to 4, so reach alone turns the miss into a hit and
  // brings the total to 15 + 15 = 30.
  swing->boxDimensions = {1, 1, 4};
  swing->DoMeleeAttack();
  EXPECT_FLOAT_EQ(player.carried(), 30) << "a longer box does";

  // A body tagged otherwise, with health, inside the swing: not the player, not hurt.
  player.root->SetTag("Untagged");
  // The shield has to lose the tag too, or a collider tagged "Player" would still be inside the
  // swing.
  shield->SetTag("Untagged");
  swing->DoMeleeAttack();
  EXPECT_FLOAT_EQ(player.carried(), 30);
}

TEST(MeleeAttacks, AWeaponVolumeStrikesOnlyThePlayersTriggerAndThenDisarms) {
  Arena arena;
  arena.AddGameManager(game::Difficulty::Easy, {5, 0, 0});
  PlayerBody player = arena.AddPlayer({0, 1, 0});
  player.trigger->SetActive(false);  // first the bare capsule, which is not named "Trigger"

  GameObject* blade = arena.world.CreateObject("Blade");
  blade->transform().SetPosition({0, 1, 5});
  blade->AddComponent<Rigidbody>()->isKinematic = true;
  auto* volume = blade->AddComponent<SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 0.5f;
  auto* attack = blade->AddComponent<game::MeleeAttack>();
  EXPECT_FLOAT_EQ(attack->Damage, 20) << "contact damage is not raised by the floor";

  blade->transform().SetPosition({0, 1, 0.5f});
  arena.Frames(3);
  EXPECT_FLOAT_EQ(player.carried(), 0) << "the capsule is not the player's Trigger";
  EXPECT_TRUE(volume->enabled()) << "so the blade stays armed";

  // The blade is drawn back for two frames before the trigger is switched on, so that moving it in
  // again makes a new contact.
  blade->transform().SetPosition({0, 1, 5});
  arena.Frames(2);
  player.trigger->SetActive(true);
  blade->transform().SetPosition({0, 1, 0.5f});
  arena.Frames(3);
  EXPECT_FLOAT_EQ(player.carried(), 20);
  EXPECT_FALSE(volume->enabled()) << "one hit, then the blade disarms itself";
}

TEST(MeleeAttacks, EachChargeHurtsOnceEvenAPlayerAlreadyInItsWay) {
  Arena arena;
  PlayerBody player = arena.AddPlayer({0, 1, 1});
  auto* bull = arena.AddEnemy<game::ChargeAI>({0, 0, 0}, [&](game::ChargeAI& ai) {
    GameObject* horns = arena.world.CreateObject("Horns", &ai.transform());
    // The volume's centre is at z 0.6 with a radius of 0.8, so it reaches z 1.4 and already covers
    // the player's centre at z 1 when a charge switches it on.
    horns->transform().SetLocalPosition({0, 1, 0.6f});
    auto* volume = horns->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.8f;
    volume->SetEnabled(false);
    horns->AddComponent<game::ChargeAttack>()->Damage = 25;
    ai.chargeCollider = volume;
    ai.speedMultiplicationValue = 1;
    ai.chargeTime = 0.5f;
  });
  bull->ChangeState(game::AIStates::turnToAttack);  // hold still
  arena.Frames(5);
  EXPECT_FLOAT_EQ(player.carried(), 0) << "the volume is off outside a charge";
  for (int charge = 1; charge <= 2; ++charge) {
    // With its own position as the waypoint the bull has nowhere to run, so the hit can't depend
    // on it moving into the player.
    bull->waypoint = bull->transform().position();
    bull->ChangeState(game::AIStates::charge);
    arena.Frames(10);
    // The total is 25 after the first charge and 50 after the second: a second hit within one
    // charge, or a volume that isn't armed again for the next, would both show here.
    EXPECT_FLOAT_EQ(player.carried(), 25.0f * charge) << "charge " << charge;
    EXPECT_FALSE(bull->chargeCollider->enabled());
    // Leaving the charge state lets the next pass enter it afresh.
    bull->ChangeState(game::AIStates::turnToAttack);
  }
}

}  // namespace
