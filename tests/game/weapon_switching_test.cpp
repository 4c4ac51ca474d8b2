// Which weapons the player gets and which is in hand: arming from the loadout or from the weapons
// carried down, stored slots that name no weapon, the paged and the fixed weapon menus, and the
// icon of the weapon in hand.

#include <set>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/damage/player_damage_handler.h"
#include "game/flow/scene_names.h"
#include "game/player/simple_weapon_selection.h"
#include "game/player/weapon_selector.h"
#include "arsenal_fixture.h"

namespace {

using namespace gametest;
using W = game::WeaponTypes;

// A set, so the order in the inventory doesn't matter to the comparisons.
std::set<std::string> Carried(fw::LocalPlayer& player) {
  std::set<std::string> names;
  for (fw::ItemInstance* bank : player.inventory()->UnitBanks()) names.insert(bank->name());
  return names;
}

AssetRef<fw::ItemType> Item(const char* name) {
  std::vector<ContentError> errors;
  return Content().GetAsset<fw::ItemType>(name, errors);
}

class ArmingTest : public RangeTest {
protected:
  // ArmPlayer is a coroutine, so it has to be started on the manager and given time. Half a second
  // covers both the handing out of weapons and the change into hand.
  void Arm() {
    GameWorld::Manager().StartCoroutine(GameWorld::Manager().ArmPlayer());
    game.Seconds(0.5f);
  }
};

TEST_F(ArmingTest, InTheSpawnRoomTheLoadoutArmsAndTheBodyIsRefilled) {
  Open({W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None});
  // Health and armor start well below full, so that a refill can be told from no change.
  player->SetHealth(20);
  player->damageHandler()->armor = 3;
  // The fixture's world is not the hub; arming goes by this name, so setting it is enough to
  // choose the hub's behaviour.
  GameWorld::Manager().currentSceneName = game::kSpawnRoom;
  Arm();
  EXPECT_EQ(Carried(*player), (std::set<std::string>{"LaserPistol", "Pistol", "Shotgun01"}));
  EXPECT_FLOAT_EQ(player->health(), player->maxHealth());
  EXPECT_FLOAT_EQ(player->damageHandler()->armor, player->damageHandler()->maxArmor);
  EXPECT_EQ(player->currentWeaponName(), "Shotgun01") << "the last filled slot";

  // The same arming under another scene name must leave health at 20.
  GameWorld::Manager().currentSceneName = "Range";
  player->SetHealth(20);
  Arm();
  EXPECT_FLOAT_EQ(player->health(), 20) << "only the hub refills";
}

TEST_F(ArmingTest, DeeperFloorsArmWithTheWeaponsCarriedDownButHoldTheLoadoutsLast) {
  Open({W::LaserPistol, W::Pistol, W::Shotgun01, W::None, W::None});
  game::GameManager& manager = GameWorld::Manager();
  manager.currentFloorIndex = 3;
  // Each entry pairs a weapon with the rounds left in it. PlasmaRifle is last here and absent from
  // the loadout, so holding Shotgun01 afterwards shows that the weapon in hand comes from the
  // loadout, not from this list.
  manager.previousWeapons = {{Item("LaserPistol"), 999}, {Item("Pistol"), 5}, {Item("Shotgun01"), 2}, {Item("PlasmaRifle"), 7}};
  Arm();
  EXPECT_EQ(Carried(*player), (std::set<std::string>{"LaserPistol", "Pistol", "Shotgun01", "PlasmaRifle"}));
  EXPECT_EQ(Loaded("PlasmaRifle"), 7) << "the picked-up weapon keeps its rounds";
  EXPECT_EQ(Loaded("Pistol"), 5);
  EXPECT_EQ(player->currentWeaponName(), "Shotgun01");
  EXPECT_EQ(player->inventory()->items.size(), 4u) << "nothing but the weapons and their rounds comes along";
}

TEST_F(ArmingTest, LoadoutsOfEmptyOrUnknownSlotsLeaveASoundPlayer) {
  // Each row gives the stored loadout, the weapons that must be carried, and the weapon that must
  // be in hand; held is empty where no weapon should be.
  struct Case {
    const char* what;
    std::array<W, 5> loadout;
    std::set<std::string> carried;
    std::string held;
  };
  const auto unknown = [](int value) { return static_cast<W>(value); };
  // In the last row slot 3 holds -3, which is not None and so counts as the last filled slot. It
  // names no weapon, so nothing is in hand even though Pistol and Machinegun are carried. 77 and
  // -3 try both sides of the valid range.
  const Case cases[] = {
      {"every slot empty", {W::None, W::None, W::None, W::None, W::None}, {}, ""},
      {"slot 0 alone", {W::LaserPistol, W::None, W::None, W::None, W::None}, {"LaserPistol"}, "LaserPistol"},
      {"slot 0 empty, slot 2 filled", {W::None, W::None, W::Revolver, W::None, W::None}, {"Revolver"}, "Revolver"},
      // A stored slot naming no weapon type arms nothing; as the last filled slot it names no
      // weapon to hold either, and the player picks one with the weapon buttons.
      {"numbers outside the weapon types", {W::Pistol, unknown(77), W::Machinegun, unknown(-3), W::None},
       {"Pistol", "Machinegun"}, ""},
  };
  // Opened once: the rows arm the same player again and again, so each row also checks that arming
  // drops what the row before had given.
  Open({W::LaserPistol, W::None, W::None, W::None, W::None});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld::Manager().currentSelectedWeapons = c.loadout;
    Arm();
    EXPECT_EQ(Carried(*player), c.carried);
    EXPECT_EQ(player->currentWeaponName(), c.held);
    // The Attack switch is on exactly when a weapon is in hand.
    EXPECT_EQ(Rig().GetSwitch("Attack"), !c.held.empty());
    // Firing with nothing loaded in hand is the out-of-ammo change, which brings up a carried
    // weapon when there is one and leaves empty hands empty.
    Rig().PressButton("Attack");
    game.Frames(3);
    Rig().ReleaseButton("Attack");
    // Long enough for an out-of-ammo change to run to its end, so the flag checked next must have
    // been cleared again.
    game.Seconds(1.2f);
    EXPECT_FALSE(GameWorld::Manager().isChangingWeaponOutOfAmmo);
    if (c.carried.empty()) {
      // Index 0 stands for empty hands.
      EXPECT_EQ(player->currentWeaponIndex(), 0);
    } else {
      // Any carried weapon will do, since the row with unknown slots starts with none in hand and
      // the test doesn't fix which one comes up.
      EXPECT_TRUE(c.carried.count(player->currentWeaponName())) << player->currentWeaponName();
    }
  }
}

class WeaponMenusTest : public RangeTest {
protected:
  void SetUp() override {
    // The Revolver is in the last filled slot, so it is the one in hand when the tests begin.
    Open({W::LaserPistol, W::Pistol, W::Revolver, W::None, W::None});
    game.Seconds(0.3f);  // the Revolver's change into hand is over
    // The menu is hidden, and a lookup by name in the world finds only shown objects, so it is
    // reached through its shown parent, the HUD.
    Transform* found = game.world.Find("HUD")->transform().Find("WeaponMenu");
    ASSERT_NE(found, nullptr);
    menu = &found->gameObject();
    ASSERT_FALSE(menu->activeSelf()) << "the menu hides itself when it is made";
    list = menu->GetComponentInChildren<ScrollSnapList>(true);
  }
  // Keeps the order of the pages, unlike Carried, because the tests compare page positions too.
  std::vector<std::string> Pages() {
    std::vector<std::string> names;
    for (GameObject* entry : list->entries()) names.push_back(entry->name());
    return names;
  }
  std::string RoundsOn(int page) { return list->PageObject(page)->GetComponentInChildren<Text>()->text; }

  GameObject* menu = nullptr;
  ScrollSnapList* list = nullptr;
};

TEST_F(WeaponMenusTest, ThePagedMenuPausesListsTheCarriedAndOpensOnTheWeaponInHand) {
  // An item type without an icon gets no page.
  auto crossbow = std::make_shared<fw::UnitBankType>();
  // The Crossbow is given a capacity but no icon. It is carried like the others, yet the page list
  // below must still have three names.
  crossbow->SetAssetName("Crossbow");
  crossbow->capacity = 3;
  player->inventory()->TryGiveItem(AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(crossbow)));
  // Below the capacity of 6, so the page has to show the current count: 4/6.
  player->inventory()->GetUnitBank("Revolver")->count = 4;
  // A tap on the weapon icon at the top of the screen opens the menu.
  Rig().PressButton("WeaponSelect");
  Rig().ReleaseButton("WeaponSelect");
  game.Frames(1);
  ASSERT_TRUE(menu->activeSelf());
  EXPECT_TRUE(player->paused());
  EXPECT_EQ(Pages(), (std::vector<std::string>{"LaserPistol", "Pistol", "Revolver"}));
  EXPECT_EQ(list->currentPage(), 2) << "it opens on the Revolver in hand";
  EXPECT_EQ(RoundsOn(0), "INF.");
  EXPECT_EQ(RoundsOn(2), "4/6");
  EXPECT_TRUE(list->PageObject(1)->transform().children().front()->gameObject().GetComponent<Image>()->picture);

  auto* selector = menu->GetComponent<game::WeaponSelector>();
  // The menu opened on the page of the Revolver, which is already in hand, so this confirms the
  // current weapon.
  selector->SelectCurrentActiveWeapon();
  game.Frames(1);
  EXPECT_EQ(player->setWeapon.active(), false) << "confirming the weapon in hand changes nothing";
  list->GoToPage(1);
  // Must be looked up while it is still shown; once hidden, the name lookup would no longer find
  // it.
  GameObject* marker = game.world.Find("RevolverTransform");
  selector->SelectCurrentActiveWeapon();
  EXPECT_FALSE(marker->activeSelf()) << "the old weapon's Transform object is hidden first";
  EXPECT_TRUE(menu->activeSelf()) << "confirming does not close the menu";

  menu->SetActive(false);
  // The game is paused while the menu is open, so the time for the weapon change is given only
  // after closing it.
  game.Seconds(0.5f);
  EXPECT_FALSE(player->paused());
  EXPECT_EQ(player->currentWeaponName(), "Pistol");
  EXPECT_EQ(list->pageCount(), 0) << "closing empties the list";
}

TEST_F(WeaponMenusTest, TheFixedMenuUncoversCarriedWeaponsWithTheirRoundsAsTheRunesShowThem) {
  // A menu of three buttons, built as a scene would build it: covered, not interactable.
  GameObject* fixed = game.world.CreateObject("FixedWeaponMenu");
  // Hidden while it is being built, so the buttons first become active when all their fields below
  // are set.
  fixed->SetActive(false);
  std::map<std::string, game::SimpleWeaponSelection*> buttons;
  for (const char* weapon : {"LaserPistol", "Revolver", "Machinegun"}) {
    GameObject* button = game.world.CreateObject(weapon, &fixed->transform());
    button->AddComponent<Button>()->interactable = false;
    GameObject* cover = game.world.CreateObject("Cover", &button->transform());
    GameObject* ammo = game.world.CreateObject("Ammo", &button->transform());
    game.world.CreateObject("Text", &ammo->transform())->AddComponent<Text>();
    // Starts hidden, which is why the lambda below searches hidden children for the text.
    ammo->SetActive(false);
    auto* selection = button->AddComponent<game::SimpleWeaponSelection>();
    selection->weaponName = weapon;
    selection->blockingImage = cover->AddComponent<Image>();
    selection->ammoInfo = ammo;
    selection->weaponSelectionMenu = fixed;
    buttons[weapon] = selection;
  }
  auto rounds = [&](const char* weapon) {
    return buttons[weapon]->ammoInfo->GetComponentInChildren<Text>(true)->text;
  };
  game::GameManager& manager = GameWorld::Manager();
  struct Case {
    const char* what;
    bool plusAmmo, infinite;
    std::string laser, revolver;
  };
  const Case cases[] = {{"no rune", false, false, "INF.", "6/6"},
                        {"the ammunition rune: 1.2 times the capacity", true, false, "INF.", "6/7.2"},
                        {"the infinite-ammunition rune", false, true, "INF.", "INF."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both flags are set before the menu is shown, because the round texts are filled in when it
    // opens. With the ammunition rune the Revolver's capacity is 6 * 1.2 = 7.2 while its 6 loaded
    // rounds stay, giving 6/7.2.
    manager.hasPlusAmmoRoom = c.plusAmmo;
    manager.hasInfiniteAmmoOnFloor = c.infinite;
    fixed->SetActive(true);
    EXPECT_EQ(rounds("LaserPistol"), c.laser);
    EXPECT_EQ(rounds("Revolver"), c.revolver);
    fixed->SetActive(false);
  }
  manager.hasInfiniteAmmoOnFloor = false;
  // The product is a float and not exactly 14.4, so the text has to be rounded; a whole number is
  // written without a decimal point.
  EXPECT_EQ(game::ShortDecimal(12 * 1.2f), "14.4");
  EXPECT_EQ(game::ShortDecimal(12), "12");

  fixed->SetActive(true);
  game::SimpleWeaponSelection* machinegun = buttons["Machinegun"];
  EXPECT_FALSE(machinegun->available());
  EXPECT_TRUE(machinegun->blockingImage->gameObject().activeSelf()) << "a weapon not carried stays covered";
  EXPECT_FALSE(machinegun->GetComponent<Button>()->interactable);
  EXPECT_TRUE(buttons["Revolver"]->GetComponent<Button>()->interactable);
  EXPECT_FALSE(buttons["Revolver"]->blockingImage->gameObject().activeSelf());

  // The test opened this menu by activating it, so it pauses the game itself to have something for
  // the choice to undo.
  manager.PauseGame();
  machinegun->SelectWeapon();
  EXPECT_TRUE(fixed->activeSelf()) << "a covered button does nothing";
  buttons["LaserPistol"]->SelectWeapon();
  EXPECT_FALSE(fixed->activeSelf());
  game.Seconds(0.5f);
  EXPECT_FALSE(player->paused()) << "a choice unpauses";
  EXPECT_EQ(player->currentWeaponName(), "LaserPistol");
}

TEST_F(WeaponMenusTest, TheIconOfTheWeaponInHandFollowsEveryChange) {
  GameObject* switcher = game.world.Find("WeaponSwitcher");
  ASSERT_NE(switcher, nullptr);
  // Collects all the shown icons, so comparing with a list of one name also proves that the
  // previous icon was hidden.
  auto shown = [&] {
    std::vector<std::string> names;
    for (Transform* icon : switcher->transform().children()) {
      if (icon->gameObject().activeSelf()) names.push_back(icon->gameObject().name());
    }
    return names;
  };
  EXPECT_EQ(shown(), std::vector<std::string>{"Revolver"});
  Hold("Pistol");
  EXPECT_EQ(shown(), std::vector<std::string>{"Pistol"});
  Rig().PressButton("ClearWeapon");
  // Press and release come with no frame between them and must still count as a tap.
  Rig().ReleaseButton("ClearWeapon");
  game.Seconds(0.5f);
  EXPECT_TRUE(shown().empty()) << "no weapon, no icon";
}

}  // namespace
