// The hub's armory as it ships: what a new game owns, buying with orbs, the loadout slots, and the
// picture table's empty-slot rule.

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/saved_progress.h"
#include "game/flow/settings_x.h"
#include "game/progression/equip_menu.h"
#include "game/progression/price_colour.h"
#include "game/progression/skill_effect_text.h"
#include "game/progression/skill_effects.h"
#include "framework/weapons/effect_bullet.h"
#include "game/common/find_including_hidden.h"
#include "game/progression/weapon_selection.h"
#include "game/progression/weapon_shop.h"
#include "game/progression/weapon_type_sprite_pairs.h"
#include "arsenal_fixture.h"

namespace {

using namespace gametest;
using W = game::WeaponTypes;
using Loadout = std::array<W, game::kLoadoutSlots>;

// Puts the shop on its own into the range, without the hub and its routine, and keeps pointers to
// the parts the tests drive. GoogleTest builds a new fixture for each test, so no purchase carries
// over through these members.
class WeaponShopTest : public RangeTest {
protected:
  void SetUp() override {
    Open({W::LaserPistol, W::None, W::None, W::None, W::None});
    // Open starts with a single weapon; the reset replaces that loadout with a new game's
    // LaserPistol, Pistol and Shotgun01, which later checks count on.
    GameWorld::Manager().ResetData();
    root = game.Place("ui/weapon_shop");
    root->SetActive(true);
    shop = root->GetComponent<game::WeaponShop>();
    list = root->GetComponentInChildren<ScrollSnapList>();
    // Passing true includes hidden objects, which the loadout menu is until a weapon goes to it.
    equip = root->GetComponentInChildren<game::EquipMenu>(true);
    // The shop shows its first page on its first frame, so currentWeaponSelection is read only
    // after this.
    game.Frames(1);
  }
  // Reaches hidden children too, as the checks on a closed WeaponMenu need. The path must exist,
  // since the result is dereferenced at once.
  GameObject& At(const char* path) { return root->transform().Find(path)->gameObject(); }
  std::string MainLabel() { return At("WeaponMenu/Main/Label").GetComponent<Text>()->text; }
  // Finds the page by its weapon, so the tests do not depend on the order of the pages.
  void ShowPage(W weapon) {
    for (int page = 0; page < list->pageCount(); ++page) {
      if (list->PageObject(page)->GetComponent<game::WeaponSelection>()->weaponType == weapon) list->GoToPage(page);
    }
    // Read with no frame after GoToPage, so the shop has to follow the list at once. A failure
    // leaves this helper only, and the calling test goes on.
    ASSERT_EQ(shop->currentWeaponSelection->weaponType, weapon);
  }
  // Searches the list's entries without turning pages, so the page on show stays as it is. A
  // weapon that has no page counts as showing no price.
  bool PriceShown(W weapon) {
    for (GameObject* page : list->entries()) {
      auto* selection = page->GetComponent<game::WeaponSelection>();
      if (selection->weaponType == weapon) return selection->price->activeSelf();
    }
    return false;
  }

  GameObject* root = nullptr;
  game::WeaponShop* shop = nullptr;
  ScrollSnapList* list = nullptr;
  game::EquipMenu* equip = nullptr;
};

TEST_F(WeaponShopTest, ANewGameOwnsTheThreeFreeWeaponsAndNoOther) {
  // The loop takes in None, which counts as owned but has no page, so its price is not asked for.
  for (int value = 0; value < game::kWeaponTypeCount; ++value) {
    const auto weapon = static_cast<W>(value);
    const bool free = weapon == W::LaserPistol || weapon == W::Pistol || weapon == W::Shotgun01 || weapon == W::None;
    EXPECT_EQ(shop->Owns(weapon), free) << engine::EnumName(weapon);
    if (weapon != W::None) {
      EXPECT_EQ(PriceShown(weapon), !free) << engine::EnumName(weapon);
    }
  }
  EXPECT_EQ(list->pageCount(), 9) << "a page for every weapon";
  EXPECT_EQ(shop->currentWeaponSelection->weaponType, W::LaserPistol) << "the first page is shown on the first frame";
  EXPECT_EQ(MainLabel(), "SELECT");
  ShowPage(W::Shotgun01);
  EXPECT_EQ(MainLabel(), "SELECT");
  ShowPage(W::Revolver);
  EXPECT_EQ(MainLabel(), "PURCHASE");
  // A brace left in the text would be a placeholder that was not filled; npos means there is none.
  EXPECT_EQ(At("WeaponMenu/Details/Description").GetComponent<Text>()->text.find('{'), std::string::npos)
      << "the page's numbers are filled from the weapon";
  EXPECT_EQ(At("WeaponMenu/Picture").GetComponent<Image>()->picture->assetName(), "weapons/revolver");
}

TEST_F(WeaponShopTest, BuyingWithExactlyThePriceLeavesNothingStoresOwnershipAndOpensTheLoadout) {
  game::GameManager& manager = GameWorld::Manager();
  ShowPage(W::Revolver);
  // The price is read from the page, so the total meets it exactly, the lowest at which the
  // purchase must go through: 150 - 150 leaves 0.
  manager.totalOrbsGathered = shop->currentWeaponSelection->priceInt;
  // Selecting only asks the question; the orbs are spent in ConfirmWeaponPurchase.
  shop->SelectWeapon();
  EXPECT_FALSE(At("WeaponMenu").activeSelf());
  GameObject& question = At("BuyConfirmation");
  EXPECT_TRUE(question.activeSelf());
  EXPECT_EQ(At("BuyConfirmation/Question").GetComponent<Text>()->text,
            "Are you sure you want to buy this weapon for <color='red'>150</color> orbs?");
  EXPECT_EQ(At("BuyConfirmation/Picture").GetComponent<Image>()->picture->assetName(), "weapons/revolver");

  shop->ConfirmWeaponPurchase();
  EXPECT_EQ(manager.totalOrbsGathered, 0);
  // The new total and the ownership flag both have to reach the settings, the flag under the
  // weapon's own name.
  EXPECT_EQ(game.world.settings().GetInt("TotalOrbsGathered", -1), 0);
  EXPECT_TRUE(game::SettingsX::GetBool(game.world.settings(), "Revolver"));
  EXPECT_TRUE(shop->Owns(W::Revolver));
  EXPECT_FALSE(PriceShown(W::Revolver));
  EXPECT_TRUE(equip->gameObject().activeSelf()) << "a weapon just bought goes straight to the loadout";
  EXPECT_EQ(MainLabel(), "PURCHASE") << "the label keeps its word until the page is shown again";
  shop->ShowChosenWeapon();
  EXPECT_EQ(MainLabel(), "SELECT");

  // 1000 would pay the price of 150 several times over, so a lack of orbs cannot be what leaves
  // the total unchanged.
  manager.totalOrbsGathered = 1000;
  shop->ConfirmWeaponPurchase();
  EXPECT_EQ(manager.totalOrbsGathered, 1000) << "an owned weapon is not sold again";
}

TEST_F(WeaponShopTest, TooFewOrbsBuyNothing) {
  game::GameManager& manager = GameWorld::Manager();
  ShowPage(W::SuperShotgun);
  // One short of the price, which gives the 999 checked below.
  manager.totalOrbsGathered = shop->currentWeaponSelection->priceInt - 1;
  shop->SelectWeapon();
  shop->ConfirmWeaponPurchase();
  EXPECT_TRUE(At("NotEnoughOrbs").activeSelf());
  EXPECT_FALSE(equip->gameObject().activeSelf());
  EXPECT_EQ(manager.totalOrbsGathered, 999);
  EXPECT_FALSE(shop->Owns(W::SuperShotgun));
  // The key must be missing altogether; a stored false would fail here.
  EXPECT_FALSE(game.world.settings().HasKey("SuperShotgun"));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(manager.currentSelectedWeapons, (Loadout{W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None}));
}

TEST_F(WeaponShopTest, ASlotTakesTheShownWeaponAndTradesPlacesWithItsOldSlot) {
  // The trade must carry such a value along unchanged: in the last row it moves from slot 3 to
  // slot 1, the Pistol's old place.
  const W unknown = static_cast<W>(42);  // a stored slot naming no weapon type
  struct Case {
    const char* what;
    Loadout before;
    W shown;
    int slot;
    Loadout after;
  };
  // In the first row Pistol goes from slot 1 to slot 2, and the Shotgun01 it pushes out takes slot
  // 1. A weapon that was in no slot has no place to trade, so in the second row LaserPistol simply
  // drops out.
  const Case cases[] = {
      {"a weapon moves and the two slots trade", {W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None}, W::Pistol, 2,
       {W::LaserPistol, W::Shotgun01, W::Pistol, W::None, W::None}},
      {"a new weapon replaces what the slot held", {W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None}, W::Revolver, 0,
       {W::Revolver, W::Pistol, W::Shotgun01, W::None, W::None}},
      {"its own slot changes nothing", {W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None}, W::Shotgun01, 2,
       {W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None}},
      {"an empty loadout", {W::None, W::None, W::None, W::None, W::None}, W::Pistol, 4,
       {W::None, W::None, W::None, W::None, W::Pistol}},
      {"a slot naming no weapon", {W::LaserPistol, W::Pistol, W::None, unknown, W::None}, W::Pistol, 3,
       {W::LaserPistol, unknown, W::None, W::Pistol, W::None}},
  };
  game::GameManager& manager = GameWorld::Manager();
  auto sprites = equip->weaponIcons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The loadout is set before the menu opens, because the slots take their pictures on opening.
    manager.currentSelectedWeapons = c.before;
    ShowPage(c.shown);
    At("WeaponMenu").SetActive(false);
    equip->gameObject().SetActive(true);
    // Slot 3 is the sample because the last row keeps the unknown weapon there, which must give
    // the same empty picture as the table.
    EXPECT_EQ(equip->slots[3]->picture, sprites->SpriteOf(c.before[3])) << "the slots show the loadout when opened";
    equip->ChooseSlot(c.slot);
    // The second press goes to another slot, so if it were taken, the loadout would no longer
    // match the row.
    equip->ChooseSlot(c.slot == 0 ? 1 : 0);  // a second press during the change is ignored
    EXPECT_EQ(manager.currentSelectedWeapons, c.after);
    for (int slot = 0; slot < game::kLoadoutSlots; ++slot) {
      // Storage and pictures are checked with no frame in between: both change with the press, not
      // when the menu closes.
      EXPECT_EQ(game.world.settings().GetInt(game::LoadoutSlotKey(slot), -1), static_cast<int>(c.after[slot]));
      EXPECT_EQ(equip->slots[slot]->picture, sprites->SpriteOf(c.after[slot])) << slot;
    }
    // 0.6 seconds falls short of the 0.7 and 0.8 is past it, so the two waits enclose the moment
    // of closing.
    game.Seconds(0.6f);
    EXPECT_TRUE(equip->gameObject().activeSelf()) << "the change shows for 0.7 seconds";
    game.Seconds(0.2f);
    EXPECT_FALSE(equip->gameObject().activeSelf());
    EXPECT_TRUE(At("WeaponMenu").activeSelf());
    EXPECT_FALSE(equip->isChanginWeapon());
  }
  EXPECT_FALSE(sprites->SpriteOf(unknown)) << "no picture for a slot naming no weapon: an empty frame";
  // None does have a picture, so an empty slot looks different from one with an unknown weapon.
  EXPECT_TRUE(sprites->SpriteOf(W::None));
}

TEST_F(WeaponShopTest, ClosingTheShopDuringAChangeLeavesTheSlotsFreeForTheNextVisit) {
  ShowPage(W::Pistol);
  At("WeaponMenu").SetActive(false);
  equip->gameObject().SetActive(true);
  equip->ChooseSlot(4);
  // The shop is hidden right after the press, well inside the 0.7 seconds, so the change is cut
  // off before its usual end.
  root->SetActive(false);
  game.Seconds(1);
  root->SetActive(true);
  equip->gameObject().SetActive(true);
  // If the interrupted change still counted as running, this press would be ignored like any
  // second press, and slot 0 would not get the Pistol.
  equip->ChooseSlot(0);
  EXPECT_EQ(GameWorld::Manager().currentSelectedWeapons[0], W::Pistol);
}

TEST(WeaponTypeSpritePairs, AnEmptySlotNeedsItsPicture) {
  game::WeaponTypeSpritePairs pairs;
  // Pistol is listed twice and None not at all, which gives exactly two problems, the duplicate
  // first and the missing None after it.
  pairs.weaponTypeItemPairs = {{W::Pistol, {}}, {W::Pistol, {}}};
  // Called by hand, since this object belongs to no world that would enable it.
  pairs.OnEnable();
  ASSERT_EQ(pairs.problems().size(), 2u);
  EXPECT_NE(pairs.problems()[0].find("Pistol has a picture already"), std::string::npos);
  EXPECT_NE(pairs.problems()[1].find("None"), std::string::npos);
}

// The hub as it ships: its shops wait hidden behind the main menu, and the spawn-room routine
// opens the upgrade shop, then the armory, each until the player closes it, and then arms.
TEST(SpawnRoomShops, TheRoutineWalksThroughBothShopsBeforeArming) {
  GameWorld game;
  game.Load("SpawnRoom");
  game::GameManager& manager = GameWorld::Manager();
  manager.ResetData();
  GameObject* upgrades = game.world.Find("UpgradeShop");
  GameObject* armory = game.world.Find("WeaponShop");
  EXPECT_EQ(upgrades, nullptr) << "hidden, so the name lookup of shown objects misses them";
  // The same two names are looked up again, this time with hidden objects included; both pointers
  // stay in use while the shops open and close.
  upgrades = game::FindIncludingHidden(game.world, "UpgradeShop");
  armory = game::FindIncludingHidden(game.world, "WeaponShop");
  ASSERT_NE(upgrades, nullptr);
  ASSERT_NE(armory, nullptr);
  EXPECT_FALSE(upgrades->activeSelf()) << "hidden while the main menu is up";
  EXPECT_FALSE(armory->activeSelf());

  manager.StartSpawningRoomRoutine();
  // 1.9 seconds is just before the shop opens and 2.1 just after, so the opening is pinned to
  // about two seconds.
  game.Seconds(1.9f);
  EXPECT_FALSE(upgrades->activeSelf()) << "the chamber rises first";
  game.Seconds(0.2f);
  EXPECT_TRUE(upgrades->activeSelf());
  EXPECT_FALSE(manager.controls->activeSelf());
  EXPECT_FALSE(manager.otherUI->activeSelf());
  game.Seconds(1);
  EXPECT_TRUE(upgrades->activeSelf()) << "it waits for the player";
  // Hiding the shop is the signal the routine waits for, so the test closes it directly instead of
  // pressing a button.
  upgrades->SetActive(false);
  game.Frames(2);
  EXPECT_TRUE(armory->activeSelf());
  armory->SetActive(false);
  // The controls and the other UI return only after the second shop is closed, and the player is
  // armed after that.
  game.Seconds(0.5f);
  EXPECT_TRUE(manager.controls->activeSelf());
  EXPECT_TRUE(manager.otherUI->activeSelf());
  fw::LocalPlayer* player = manager.localPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->currentWeaponName(), "Shotgun01") << "armed from a new game's loadout";
}

// The hub as it ships: every number a shop page states is the weapon's own, and each price shows at
// a glance whether the orbs held pay for it.
TEST(SpawnRoomShops, APageStatesItsWeaponsOwnNumbersAndColoursItsPriceByTheOrbsHeld) {
  GameWorld game;
  game.Load("SpawnRoom");
  game::GameManager& manager = GameWorld::Manager();
  manager.ResetData();
  GameObject* armory = game::FindIncludingHidden(game.world, "WeaponShop");
  ASSERT_NE(armory, nullptr);
  armory->SetActive(true);
  game.Frames(1);
  auto* list = armory->GetComponentInChildren<ScrollSnapList>();
  auto* shop = armory->GetComponent<game::WeaponShop>();
  const Text* description = armory->transform().Find("WeaponMenu/Details/Description")->gameObject().GetComponent<Text>();
  struct Case {
    W weapon;
    // Fragments that must each occur somewhere in the description. The space ending "Damage 8 "
    // keeps it from matching a number such as 80.
    std::vector<std::string> says;
  };
  // Each row as the weapon's data has it: its bullet or blast, its projectiles a shot, its bank.
  const Case cases[] = {
      {W::LaserPistol, {"Damage 8 ", "Rounds unlimited"}},
      {W::Shotgun01, {"8 pellets at a pump", "Damage 6 x 8 pellets", "Shells 8"}},
      {W::SuperShotgun, {"Two barrels, 14 pellets", "Damage 6 x 14 pellets", "Shells 2"}},
      {W::Revolver, {"6 heavy rounds", "Damage 35 ", "Rounds 6"}},
      {W::PlasmaRifle, {"blast", "Cells 24"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.weapon));
    for (int page = 0; page < list->pageCount(); ++page) {
      if (list->PageObject(page)->GetComponent<game::WeaponSelection>()->weaponType == c.weapon) list->GoToPage(page);
    }
    // A frame runs after the page is turned, before the description is read.
    game.Frames(1);
    ASSERT_EQ(shop->currentWeaponSelection->weaponType, c.weapon);
    // The whole text is streamed on failure, so the message shows what the page said instead.
    for (const std::string& part : c.says) EXPECT_NE(description->text.find(part), std::string::npos) << description->text;
    EXPECT_EQ(description->text.find('{'), std::string::npos) << description->text;
  }

  game::WeaponSelection* revolver = nullptr;
  // The page is found without turning to it: the price colour is expected to follow the orbs even
  // on a page not on show.
  for (GameObject* page : list->entries()) {
    auto* selection = page->GetComponent<game::WeaponSelection>();
    if (selection->weaponType == W::Revolver) revolver = selection;
  }
  ASSERT_NE(revolver, nullptr);
  // Passing true finds the text even while the price is hidden.
  const Text* price = revolver->price->GetComponentInChildren<Text>(true);
  ASSERT_NE(price, nullptr);
  // One orb under the price and then the price itself: the two totals between which the colour has
  // to change. A frame follows each, as the colour is updated by the running game.
  manager.totalOrbsGathered = revolver->priceInt - 1;
  game.Frames(1);
  EXPECT_EQ(price->color, game::kUnaffordablePrice) << "one orb short";
  manager.totalOrbsGathered = revolver->priceInt;
  game.Frames(1);
  EXPECT_EQ(price->color, game::kAffordablePrice) << "exactly the price pays";
}

// The upgrade shop's lines state what a level of each skill gives from the numbers the player's
// body uses.
TEST(SpawnRoomShops, EachSkillLineStatesTheNumberItsSkillUses) {
  GameWorld game;
  game.Load("SpawnRoom");
  GameObject* upgrades = game::FindIncludingHidden(game.world, "UpgradeShop");
  ASSERT_NE(upgrades, nullptr);
  upgrades->SetActive(true);
  game.Frames(1);
  std::vector<game::SkillEffectText*> lines;
  // Passing true also collects lines whose objects are hidden, so the count below covers the whole
  // shop.
  upgrades->GetComponentsInChildren<game::SkillEffectText>(lines, true);
  struct Case {
    game::Skills skill;
    std::string says;
  };
  const Case cases[] = {{game::Skills::Health, "+5 maximum health each level"},
                        {game::Skills::Armor, "+5 maximum armour each level"},
                        {game::Skills::Defense, "Every hit costs 0.2 less each level"},
                        {game::Skills::Damage, "Every bullet hits 0.2 harder each level"}};
  // Equal counts, with each of the four skills found below, leave no room for a duplicate or an
  // extra line.
  ASSERT_EQ(lines.size(), std::size(cases));
  // Ties the number the line is written from to the constant the bullets use, so changing one
  // without the other fails here.
  EXPECT_FLOAT_EQ(game::EffectPerLevel(game::Skills::Damage), fw::EffectBullet::DamageCoefcient);
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.skill));
    const game::SkillEffectText* line = nullptr;
    for (const game::SkillEffectText* l : lines) {
      if (l->skill == c.skill) line = l;
    }
    // ASSERT because the next line dereferences the pointer.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject().GetComponent<Text>()->text, c.says);
  }
}

}  // namespace
