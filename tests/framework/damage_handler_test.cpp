/*
 * Checks how damage handlers take hits, die, respawn and claim colliders, first on simple crates
 * and then on a full player. A hit passes through the world's damage rule, lowers the health and
 * is announced; at the end of the health, death follows at once or after a delay. Tests set equal
 * minimum and maximum times where they need an exact moment, and check both sides of the interval
 * where the time may vary.
 */
#include <gtest/gtest.h>

#include "framework/rules.h"
#include "player_fixture.h"

namespace {

using namespace fwtest;

// Hears the named message "Die" beside a damage handler.
class DeathWitness : public Behaviour {
  UC_COMPONENT(DeathWitness, Behaviour)

public:
  int heard = 0;
  float heardAt = -1;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    // Registered by name, because the handler knows nothing of this type and reaches it only
    // through the message "Die".
    v.Op<&DeathWitness::Die>("Die");
  }
  void Die() {
    ++heard;
    heardAt = world()->time().time();
  }
};

fw::DamageHandler* Crate(World& world, float health) {
  GameObject* crate = world.CreateObject("Crate");
  crate->AddComponent<BoxCollider>();
  auto* handler = crate->AddComponent<fw::DamageHandler>();
  handler->maxHealth = health;
  // The component was created before maxHealth was set, so the preparation is run again by hand to
  // fill the health from the new maximum.
  handler->Prepare();
  return handler;
}

TEST(DamageHandler, TakesHitsThroughTheInstalledRuleAndDiesAfterItsDelay) {
  PlayerWorld w;
  fw::DamageHandler* crate = Crate(w.world, 30);
  crate->minDeathDelay = 0.5f;
  crate->maxDeathDelay = 1.0f;
  auto* witness = crate->gameObject().AddComponent<DeathWitness>();
  std::vector<float> announced;
  crate->damaged.Add([&](const fw::DamageInfo&, float amount) { announced.push_back(amount); });
  // The rule belongs to the world and returns the amount to take off. Hits of 10 therefore cost
  // 20, and 30 health goes to 10 and then to -10, as health is not held at zero.
  fw::Rules::Of(w.world).damageIntake = [](fw::DamageHandler&, const fw::DamageInfo& hit) { return hit.damage * 2; };
  GameObject* gun = w.world.CreateObject("Gun");

  // Moves the clock away from zero, so that the recorded time of the hit can't be mistaken for a
  // default.
  w.Frames(30);
  crate->Damage(fw::DamageInfo(10, &gun->transform()));
  EXPECT_FLOAT_EQ(crate->currentHealth, 10) << "the rule doubled the hit";
  EXPECT_EQ(crate->source.get(), &gun->transform());
  EXPECT_FLOAT_EQ(crate->lastDamageTime, w.world.time().time());

  crate->Damage(10.0f);  // the plain call: no source
  EXPECT_FLOAT_EQ(crate->currentHealth, -10);
  EXPECT_EQ(crate->source.get(), nullptr);
  crate->Damage(10.0f);
  EXPECT_FLOAT_EQ(crate->currentHealth, -10) << "a dead handler takes no more hits";
  // The announced amounts are those after the rule, and the hit on the dead handler is missing.
  EXPECT_EQ(announced, (std::vector<float>{20, 20}));

  // No frame has run since the fatal hit, so this is its exact time.
  const float fatal = w.world.time().time();
  // 0.45 s is short of the shortest delay of 0.5 s; the next wait brings the total to 1.05 s, past
  // the longest of 1.0 s.
  w.Seconds(0.45f);
  EXPECT_TRUE(crate->gameObject().activeSelf()) << "not before the shortest death delay";
  w.Seconds(0.6f);
  EXPECT_FALSE(crate->gameObject().activeSelf()) << "dead by the longest death delay";
  EXPECT_EQ(witness->heard, 1) << "the death came as the named message Die, once";
  EXPECT_GE(witness->heardAt - fatal, 0.5f);
  // Death happens on a frame, so it may come up to one frame of 1/60 s after the chosen delay.
  EXPECT_LE(witness->heardAt - fatal, 1.0f + 1.0f / 60);
}

TEST(DamageHandler, InstaKillDiesAtOnceAndRespawnsWhenAskedTo) {
  PlayerWorld w;
  fw::DamageHandler* crate = Crate(w.world, 30);
  crate->instaKill = true;
  crate->respawns = true;
  // Equal bounds leave no room for chance: the crate must still be gone after 1.9 s and be back
  // after 2.1 s.
  crate->minRespawnTime = crate->maxRespawnTime = 2;
  crate->Damage(50.0f);
  EXPECT_FALSE(crate->gameObject().activeSelf()) << "an insta-kill handler dies in the hit's own call";
  w.Seconds(1.9f);
  EXPECT_FALSE(crate->gameObject().activeSelf());
  w.Seconds(0.2f);
  EXPECT_TRUE(crate->gameObject().activeSelf()) << "back after its respawn time";
  EXPECT_FLOAT_EQ(crate->currentHealth, 30);
}

TEST(DamageHandler, IgnoresHitsWhileDisabledAndNeverRisesAboveItsMaximum) {
  PlayerWorld w;
  fw::DamageHandler* crate = Crate(w.world, 30);
  crate->SetEnabled(false);
  crate->Damage(10.0f);
  EXPECT_FLOAT_EQ(crate->currentHealth, 30);
  crate->SetEnabled(true);
  // Takes 30 down to 20; healing by 50 would then give 70 and is held to the maximum of 30.
  crate->Damage(10.0f);
  crate->Damage(-50.0f);  // a hit that heals
  EXPECT_FLOAT_EQ(crate->currentHealth, 30);
}

TEST(DamageHandler, OwnsTheCollidersBelowItUpToTheNextHandler) {
  PlayerWorld w;
  fw::DamageHandler* body = Crate(w.world, 30);
  GameObject* trigger = w.world.CreateObject("Trigger", &body->transform());
  auto* triggerCollider = trigger->AddComponent<SphereCollider>();
  // Has a handler but no collider, and splits the tree: colliders below it belong to it and no
  // longer to the body.
  GameObject* shield = w.world.CreateObject("Shield", &body->transform());
  auto* shieldHandler = shield->AddComponent<fw::DamageHandler>();
  GameObject* plate = w.world.CreateObject("Plate", &shield->transform());
  auto* plateCollider = plate->AddComponent<BoxCollider>();
  GameObject* rock = w.world.CreateObject("Rock");
  auto* rockCollider = rock->AddComponent<BoxCollider>();

  EXPECT_EQ(fw::DamageHandler::Of(*body->GetComponent<BoxCollider>()), body);
  EXPECT_EQ(fw::DamageHandler::Of(*triggerCollider), body) << "a child collider belongs to its parent's handler";
  EXPECT_EQ(fw::DamageHandler::Of(*plateCollider), shieldHandler) << "the nearest handler owns it";
  EXPECT_EQ(fw::DamageHandler::Of(*rockCollider), nullptr);
}

// The game adds to the preparation after the framework's own.
class ArmouredHandler : public fw::PlayerDamageHandler {
  UC_COMPONENT(ArmouredHandler, fw::PlayerDamageHandler)

public:
  void Prepare() override {
    // Must come first: the base fills the health from maxHealth while that is still 100. Raised
    // beforehand, the health would start at 105.
    PlayerDamageHandler::Prepare();
    maxHealth += 5;
    armor = maxArmor;
  }
};

TEST(DamageHandler, TheGameAddsToThePreparationOnCreation) {
  PlayerWorld w;
  GameObject* object = w.world.CreateObject("Player");
  // While the object is inactive the new component is not prepared yet, which leaves time to set
  // its maxima. Activating the object then runs Prepare.
  object->SetActive(false);
  auto* handler = object->AddComponent<ArmouredHandler>();
  handler->maxHealth = 100;
  handler->maxArmor = 50;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(handler->currentHealth, 100) << "the framework filled the health before the game's step";
  EXPECT_FLOAT_EQ(handler->maxHealth, 105);
  EXPECT_FLOAT_EQ(handler->armor, 50);
}

TEST(PlayerDamageHandler, DeathStopsThePlayerAndRespawnBringsItBackAtASpawnPoint) {
  PlayerWorld w;
  GameObject* spawn = w.world.CreateObject("Spawn");
  spawn->SetTag("Respawn");
  spawn->transform().SetPositionAndRotation({5, 1.02f, 5}, math::Euler(0, 90, 0));
  PlayerParts p = w.AddPlayer({0, 0, 0}, {"Pistol"});
  p.inventory->TryGiveItem(BankType("Pistol", 12));
  p.health->respawns = true;
  p.health->minRespawnTime = p.health->maxRespawnTime = 1;
  p.health->instaKill = true;
  w.Frames(2);
  p.player->SetWeaponByName("Pistol");
  w.Seconds(0.5f);
  // The test input keeps the button and the stick pushed until they are cleared, so the player
  // goes on trying to attack and walk while dead.
  p.input->held.insert("Attack");
  p.input->axes["Vertical"] = 1;
  w.Frames(2);
  ASSERT_TRUE(p.player->attack.active());

  p.health->Damage(500.0f);
  EXPECT_TRUE(p.player->isDead());
  EXPECT_FALSE(p.player->attack.active()) << "the dead stop every other activity";
  EXPECT_TRUE(p.root->activeSelf()) << "the player's object stays, its view with it";
  w.Seconds(0.5f);
  EXPECT_FALSE(p.player->attack.active()) << "and start none";
  EXPECT_LT(glm::length(p.controller->velocity()), 0.1f) << "nor walk, though the stick is still pushed";
  // Let go before the respawn, or the player would walk away from the spawn point before its
  // position is checked.
  p.input->held.clear();
  p.input->axes.clear();

  // Together with the 0.5 s above this makes 1.1 s, just past the respawn time of 1 s.
  w.Seconds(0.6f);
  EXPECT_FALSE(p.player->isDead());
  EXPECT_FLOAT_EQ(p.player->health(), 100);
  EXPECT_NEAR(p.player->position().x, 5, 0.05f) << "respawned at the spawn point";
  EXPECT_NEAR(p.player->rotation().y, 90, 1e-3f) << "facing the way it faces";
}

}  // namespace
