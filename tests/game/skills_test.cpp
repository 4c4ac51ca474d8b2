// Skill levels bought with orbs: the price rule, the hub's upgrade shop as it ships, and the
// level-up screen with its own caps.

#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/damage/player_damage_handler.h"
#include "game/progression/level_up.h"
#include "game/progression/level_up_price.h"
#include "game/progression/upgrade_shop.h"
#include "arsenal_fixture.h"

namespace {

using namespace gametest;
using game::Skills;
using W = game::WeaponTypes;

// The price is modifier^level x base, rounded down: 1.3 x 15 = 19.5 gives 19. A modifier of 0
// still costs the base at level 0, since 0^0 counts as 1, and nothing from level 1 on. Results too
// large for an int must be capped before the conversion, which C++ leaves undefined for values out
// of range.
TEST(LevelUpPrice, GrowsByTheModifierAndNeverOverflows) {
  struct Case {
    float modifier, base;
    int level, price;
  };
  const Case cases[] = {
      {1.5f, 10, 0, 10}, {1.5f, 10, 1, 15}, {1.5f, 10, 2, 22}, {1.5f, 10, 3, 33},  // 10, 15, 22.5, 33.75
      {1.3f, 15, 1, 19},  {1, 40, 29, 40},  {0, 10, 0, 10},    {0, 10, 3, 0},
      {1.5f, 10, 1000, std::numeric_limits<int>::max()},  // far past any purse: the largest price there is
      {100, 1e9f, 30, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::OrbsForLevelUp(c.modifier, c.base, c.level), c.price)
        << c.modifier << "^" << c.level << " x " << c.base;
  }
}

// Runs the shop from its content template rather than a hand-built copy, so the paths, texts and
// prices checked here change with that template.
class UpgradeShopTest : public RangeTest {
protected:
  void SetUp() override {
    Open({W::LaserPistol, W::None, W::None, W::None, W::None});
    // Brings every skill to level 0 and writes the keys, so a skill nobody bought reads 0 from the
    // store and not the -1 of a missing key.
    GameWorld::Manager().ResetData();
    root = game.Place("ui/upgrade_shop");
    root->SetActive(true);
    shop = root->GetComponent<game::UpgradeShop>();
    game.Frames(1);
  }
  // The path must name an existing object that carries a Text, as nothing is checked on the way.
  std::string TextAt(const char* path) { return root->transform().Find(path)->gameObject().GetComponent<Text>()->text; }
  // Looks at the object's own switch only. A button can count as shown while the panel above it is
  // off.
  bool Shown(const char* path) { return root->transform().Find(path)->gameObject().activeSelf(); }
  // Goes through both steps a purchase needs: choosing the skill opens the question, and
  // IncreaseSkill then answers it. The frame afterwards lets the shop settle before a test reads
  // it.
  void Buy(Skills skill) {
    shop->SetSkillToIncrease(static_cast<int>(skill));
    shop->IncreaseSkill();
    game.Frames(1);
  }
  // A result of -1 means the key was not written.
  int Stored(const char* key) { return game.world.settings().GetInt(key, -1); }

  GameObject* root = nullptr;
  game::UpgradeShop* shop = nullptr;
};

TEST_F(UpgradeShopTest, APurchaseAsksWithThePriceTakesTheOrbsRaisesTheLevelAndSaves) {
  game::GameManager& manager = GameWorld::Manager();
  // At level 0 the price is the base itself, 1.3^0 x 15 = 15, so the purse ends at exactly 0. This
  // guards the comparison: a purse equal to the price must be enough.
  manager.totalOrbsGathered = 15;  // the first Health level, exactly
  shop->SetSkillToIncrease(static_cast<int>(Skills::Health));
  EXPECT_FALSE(Shown("MainUpgradeShop"));
  EXPECT_TRUE(Shown("ConfirmationMenu"));
  EXPECT_EQ(TextAt("ConfirmationMenu/Question"),
            "ARE YOU SURE YOU WANT TO UPGRADE <color='green'>Health</color> for <color='red'>15</color> ORBS ?");
  shop->IncreaseSkill();
  game.Frames(1);
  EXPECT_EQ(manager.SkillLevel(Skills::Health), 1);
  EXPECT_EQ(manager.totalOrbsGathered, 0) << "a purchase that leaves nothing still goes through";
  EXPECT_EQ(Stored("Health"), 1) << "all progress is saved at once";
  EXPECT_EQ(Stored("TotalOrbsGathered"), 0);
  EXPECT_TRUE(Shown("MainUpgradeShop"));
  EXPECT_FALSE(Shown("ConfirmationMenu"));
  EXPECT_EQ(TextAt("MainUpgradeShop/Health/Level"), "1");
  EXPECT_EQ(TextAt("MainUpgradeShop/Health/Price"), "19") << "the next level: floor(1.3 x 15)";
  EXPECT_EQ(TextAt("MainUpgradeShop/OrbPurse/Orbs"), "0");
}

// These two skills act on the living player as well as on the stored level: the maximum grows by 5
// and the current value is filled up to it. The step is 5 both for Health reaching level 5 and for
// Armor reaching level 1, so it does not scale with the level.
TEST_F(UpgradeShopTest, HealthAndArmorLevelsAlsoFillTheBodyAtOnce) {
  game::GameManager& manager = GameWorld::Manager();
  manager.totalOrbsGathered = 100000;
  // Writes the manager's map directly, past the shop and the store. The 5 found in the store later
  // was therefore saved by the purchase.
  manager.skills[Skills::Health] = 4;
  player->SetMaxHealth(100);
  // Well below the maximum, so that filling up to 105 differs from merely adding 5, which would
  // give 65.
  player->SetHealth(60);
  Buy(Skills::Health);
  EXPECT_EQ(manager.SkillLevel(Skills::Health), 5);
  EXPECT_FLOAT_EQ(player->maxHealth(), 105);
  EXPECT_FLOAT_EQ(player->health(), 105);
  EXPECT_EQ(Stored("Health"), 5);

  fw::PlayerDamageHandler& body = *player->damageHandler();
  const float maxArmor = body.maxArmor;
  // Nearly empty for the same reason: adding 5 alone would leave 6, not the new maximum.
  body.armor = 1;
  Buy(Skills::Armor);
  EXPECT_FLOAT_EQ(body.maxArmor, maxArmor + 5);
  EXPECT_FLOAT_EQ(body.armor, maxArmor + 5);
  // Taken after the Health purchase, so the Speed purchase is compared with the raised value.
  const float health = player->health();
  Buy(Skills::Speed);
  EXPECT_EQ(manager.SkillLevel(Skills::Speed), 1);
  EXPECT_FLOAT_EQ(player->health(), health) << "other skills change nothing more here";
  EXPECT_FLOAT_EQ(body.maxArmor, maxArmor + 5);
}

// A refused purchase must leave the level, the purse and the store untouched, and show the panel
// for too few orbs in place of the shop and the question.
TEST_F(UpgradeShopTest, TooFewOrbsBuyNothing) {
  game::GameManager& manager = GameWorld::Manager();
  manager.totalOrbsGathered = 14;
  Buy(Skills::Damage);
  EXPECT_EQ(manager.SkillLevel(Skills::Damage), 0);
  EXPECT_EQ(manager.totalOrbsGathered, 14);
  // This 0 was written by the reset in SetUp.
  EXPECT_EQ(Stored("Damage"), 0);
  EXPECT_FALSE(Shown("MainUpgradeShop"));
  EXPECT_TRUE(Shown("InsuficientOrbsMenu"));
  EXPECT_FALSE(Shown("ConfirmationMenu"));

  shop->SetSkillToIncrease(7);  // a button naming no skill
  EXPECT_FALSE(Shown("ConfirmationMenu"));
  EXPECT_EQ(shop->skillToIncrease(), Skills::Damage) << "the last real choice stands";
}

TEST_F(UpgradeShopTest, LevelThirtyTakesTheBuyButtonAwayAtTheNextRefresh) {
  game::GameManager& manager = GameWorld::Manager();
  manager.skills[Skills::Speed] = 29;
  // A purse this rich rules out a lack of orbs, so only the cap can take the button away.
  manager.totalOrbsGathered = std::numeric_limits<int>::max() / 2;
  // The level was changed behind the shop's back, so its rows are stale until they are refreshed
  // by hand.
  shop->UpdateShopVisuals();
  EXPECT_TRUE(Shown("MainUpgradeShop/Speed/Buy"));
  Buy(Skills::Speed);
  EXPECT_EQ(manager.SkillLevel(Skills::Speed), 30);
  EXPECT_FALSE(Shown("MainUpgradeShop/Speed/Buy"));
  EXPECT_EQ(TextAt("MainUpgradeShop/Speed/Price"), "MAX") << "no price beyond the cap";
  // The cap counts for each skill by itself; Health is still at level 0.
  EXPECT_TRUE(Shown("MainUpgradeShop/Health/Buy"));
}

// The level-up screen, as a scene would put it together.
class LevelUpTest : public RangeTest {
protected:
  // Builds the screen switched off, so that its menus, rows and caps are all in place before it
  // first runs. Each test sets the manager's levels and then activates it. A reference added to
  // LevelUp has to be filled here too if the screen uses it.
  void SetUp() override {
    Open({W::LaserPistol, W::None, W::None, W::None, W::None});
    GameWorld::Manager().ResetData();
    GameObject* root = game.world.CreateObject("LevelUp");
    root->SetActive(false);
    screen = root->AddComponent<game::LevelUp>();
    // Makes a menu whose text sits on a child object, which is where Line() looks for it.
    auto panel = [&](const char* name) {
      GameObject* p = game.world.CreateObject(name, &root->transform());
      game.world.CreateObject("Text", &p->transform())->AddComponent<Text>();
      return p;
    };
    screen->confirmationMenu = panel("Confirm");
    screen->levelUpSelectMenu = panel("Select");
    screen->notEnoughOrbsMenu = panel("Poor");
    screen->orbsText = game.world.CreateObject("Orbs", &root->transform())->AddComponent<Text>();
    // Fills the two references it is given, one to the button and one to the level text. Both
    // components sit on one object, so hiding the button hides the number with it.
    auto row = [&](const char* name, Ref<Button>& button, Ref<Text>& level) {
      button = game.world.CreateObject(name, &root->transform())->AddComponent<Button>();
      level = button->gameObject().AddComponent<Text>();
    };
    row("Damage", screen->damageLevelIncreaseButton, screen->damageLevelText);
    row("Health", screen->healthLevelIncreaseButton, screen->healthLevelText);
    row("Defense", screen->defenseLevelIncreaseButton, screen->defenseLevelText);
    row("Speed", screen->speedLevelIncreaseButton, screen->speedLevelText);
    row("Luck", screen->luckLevelIncreaseButton, screen->luckLevelText);
    screen->maxDamageLevel = screen->maxHealthLevel = screen->maxSpeedLevel = 10;
    // Lower than the other caps and different from each other, so a row that used another row's
    // cap would show.
    screen->maxDefenseLevel = 3;
    screen->maxLuckLevel = 2;
    // With the modifier below, a level costs 10 from level 0, 15 from level 1 and 22 from level 2.
    screen->baseOrbsForLevelUp = 10;
    screen->experienceModifier = 1.5f;
  }
  std::string Line(const Ref<GameObject>& panel) { return panel->GetComponentInChildren<Text>(true)->text; }

  game::LevelUp* screen = nullptr;
};

// The button goes only when the level equals the cap. Defense at 3 of 3 loses it, while Armor at 5
// keeps it although the fifth row's cap is 2.
TEST_F(LevelUpTest, RowsLoseTheirButtonAtTheirCapExactly) {
  game::GameManager& manager = GameWorld::Manager();
  // Levels and orbs are set before the screen is switched on, because it fills its rows from the
  // manager as it comes up.
  manager.skills[Skills::Defense] = 3;
  manager.skills[Skills::Armor] = 5;  // above the fifth row's cap of 2
  manager.totalOrbsGathered = 42;
  screen->gameObject().SetActive(true);
  game.Frames(1);
  EXPECT_FALSE(screen->defenseLevelIncreaseButton->gameObject().activeSelf()) << "Defense at its cap";
  EXPECT_TRUE(screen->luckLevelIncreaseButton->gameObject().activeSelf()) << "only the cap itself hides it";
  EXPECT_EQ(screen->luckLevelText->text, "5") << "the fifth row shows the Armor skill";
  EXPECT_EQ(screen->orbsText->text, "x42");
}

// Follows the screen through a refusal, a purse that shrinks while the question is open, and a
// purchase that goes through. What a confirm does depends on the last ActivateConfirmMenu call, so
// the order of the steps matters.
TEST_F(LevelUpTest, AConfirmedLevelStoresItselfAndTheOrbsLeft) {
  game::GameManager& manager = GameWorld::Manager();
  screen->gameObject().SetActive(true);
  game.Frames(1);
  // One short of the 10 orbs the first level costs, so the refusal opens instead of the question.
  manager.totalOrbsGathered = 9;
  screen->ActivateConfirmMenu(static_cast<int>(Skills::Health));
  EXPECT_TRUE(screen->notEnoughOrbsMenu->activeSelf());
  EXPECT_FALSE(screen->levelUpSelectMenu->activeSelf());
  EXPECT_EQ(Line(screen->notEnoughOrbsMenu), "Not enough orbs!. You need 10 orbs to upgrade this skill.");
  screen->ConfirmLevelUp();  // nothing was offered: nothing is bought
  EXPECT_EQ(manager.SkillLevel(Skills::Health), 0);
  EXPECT_EQ(manager.totalOrbsGathered, 9);
  screen->DenyLevelUp();
  EXPECT_FALSE(screen->notEnoughOrbsMenu->activeSelf());
  EXPECT_TRUE(screen->levelUpSelectMenu->activeSelf());

  manager.totalOrbsGathered = 25;
  // From level 1 the price is 10 x 1.5 = 15, which the 25 orbs cover.
  manager.skills[Skills::Speed] = 1;
  screen->ActivateConfirmMenu(static_cast<int>(Skills::Speed));
  EXPECT_EQ(Line(screen->confirmationMenu), "Upgrade <color=#00ff00ff>SPEED</color> for <color=#ff0000ff>15</color>");
  // The purse is compared with the price again on confirming, not only when the question opens: 14
  // is below 15, so the level stays at 1.
  manager.totalOrbsGathered = 14;  // spent elsewhere while the question was open
  screen->ConfirmLevelUp();
  EXPECT_EQ(manager.SkillLevel(Skills::Speed), 1) << "a confirm the purse cannot pay buys nothing";
  manager.totalOrbsGathered = 25;
  // Opens the question afresh after the failed confirm, so the purchase below rests on a new
  // offer.
  screen->ActivateConfirmMenu(static_cast<int>(Skills::Speed));
  screen->ConfirmLevelUp();
  EXPECT_EQ(manager.SkillLevel(Skills::Speed), 2);
  // 25 - 15 = 10, and the store and the orbs line below must show the same number.
  EXPECT_EQ(manager.totalOrbsGathered, 10);
  EXPECT_EQ(game.world.settings().GetInt("Speed", -1), 2);
  EXPECT_EQ(game.world.settings().GetInt("TotalOrbsGathered", -1), 10);
  EXPECT_EQ(screen->speedLevelText->text, "2");
  EXPECT_EQ(screen->orbsText->text, "x10");
  EXPECT_FALSE(screen->confirmationMenu->activeSelf());
  EXPECT_TRUE(screen->levelUpSelectMenu->activeSelf());
  EXPECT_FLOAT_EQ(player->maxHealth(), 100) << "the screen changes no value of the body";
}

}  // namespace
