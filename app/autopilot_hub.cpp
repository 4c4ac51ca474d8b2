// The autopilot in the hub: the main menu (its consent, new-game and control-scheme panels), the two shops the spawn room opens, the floor chooser and
// the walk into the portal, all through clicks on what the screens show and the rig's controls.
// After a death the game brings it back here: it shops again and the run ends at the portal.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "framework/player/local_player.h"

namespace app {

namespace {

using engine::GameObject;

constexpr uint64_t kSettleFrames = 20;  // a third of a second between clicks, as a quick player
// How long the hub may keep the bot after its click on the menu: a new game leaves at once, a
// continued one goes through the shops and walks to the portal first.
constexpr uint64_t kNewGamePatienceFrames = 600;
constexpr uint64_t kContinuePatienceFrames = 60 * 60;
// Back in the hub after a death, the run ends this near the portal.
constexpr float kAtThePortal = 3.0f;

const char* const kSkills[] = {"Health", "Defense", "Damage", "Speed", "Armor"};

// The whole number a counter shows ("15", "1250"), or -1 for anything else ("MAX").
int NumberShown(const GameObject* object) {
  const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
  if (!text || text->text.empty() || text->text.size() > 9) return -1;
  for (char c : text->text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  }
  return std::stoi(text->text);
}

// A child at that path, shown or not (a list's pages hide all but the one on show).
GameObject* Below(GameObject* root, const char* path) {
  engine::Transform* t = root ? root->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

bool Autopilot::Click(engine::World& world, const std::string& path, engine::Vector2 screenSize) {
  GameObject* target = world.Find(path);
  auto* rect = target ? target->GetComponent<engine::UIRect>() : nullptr;
  if (!rect) return false;
  nextClickAt_ = frame_ + kSettleFrames;
  // Only a click the button took counts: a covered or disabled one leaves the screen as it was.
  const engine::Selectable* hit = engine::UIClick(world, rect->ComputeScreenRect(screenSize).center(), screenSize);
  return hit && &hit->gameObject() == target;
}

void Autopilot::ReturnToHub() {
  wasOnFloor_ = false;
  diedReported_ = false;
  shoppedForSkill_ = shoppedForWeapon_ = placedWeapon_ = false;
  weaponWanted_.clear();
  buyingSkill_.clear();
  orbsBeforeWeapon_ = -1;
  menuClickedAt_ = 0;
  hubArrivedAt_ = frame_;
  hubPatience_ = kContinuePatienceFrames;
  roomsRoot_ = nullptr;
  Say("is back in the hub after the death");
  Advance();
}

void Autopilot::PlayHub(engine::World& world, engine::Vector2 screenSize) {
  if (frame_ <= hubArrivedAt_ + 60 || frame_ < nextClickAt_) return;  // the menu settles; a click's panels show
  if (world.Find("MainMenu")) {
    // A first launch asks for consent before the buttons show: accepted, they are there at once.
    if (Click(world, "MainMenu/PolicyMenu/Accept", screenSize)) Say("accepts the privacy policy");
    // A new game over stored progress is confirmed; a first game plays with the fire button.
    if (Click(world, "MainMenu/NewGameMenu/Yes", screenSize)) {
      Say("confirms the new game");
    } else if (Click(world, "MainMenu/ControlSchemeMenu/FireButton", screenSize)) {
      Say("chooses the fire button");
    }
    // A player with a game to continue continues it.
    if (!menuClickedAt_) {
      for (const char* button : {"CONTINUE", "NEW GAME"}) {
        if (!Click(world, button, screenSize)) continue;
        menuClickedAt_ = frame_;
        hubPatience_ = std::string(button) == "CONTINUE" ? kContinuePatienceFrames : kNewGamePatienceFrames;
        Say(std::string("clicks ") + button);
        break;
      }
    }
  } else if (world.Find("ChooseFloorMenu")) {
    if (died_) {
      Finish("the run is over: back at the hub's portal after the death");
      return;
    }
    if (Click(world, "ChooseFloorMenu/Panel/Floor1", screenSize)) Say("chooses FLOOR 1");
  } else if (world.Find("UpgradeShop")) {
    ShopForSkill(world, screenSize);
  } else if (world.Find("WeaponShop")) {
    ShopForWeapon(world, screenSize);
  } else if (world.Find("TouchRig/TouchControls")) {
    // The on-screen controls come back once the shops are done and the player is armed: into the
    // portal at the end of the hall.
    fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
    GameObject* portal = world.Find("HubPortal/Portal");
    if (player && player->currentWeaponIndex() > 0 && portal) {
      if (died_ && engine::math::Distance(player->position(), portal->transform().position()) < kAtThePortal) {
        Finish("the run is over: back at the hub's portal after the death");
        return;
      }
      WalkTo(world, portal->transform().position(), true, true);
    }
  }
  if (frame_ > std::max<uint64_t>(menuClickedAt_, hubArrivedAt_ + 60) + hubPatience_) GiveUp("no way on from the hub");
}

void Autopilot::ShopForSkill(engine::World& world, engine::Vector2 screenSize) {
  if (Click(world, "UpgradeShop/ConfirmationMenu/Yes", screenSize)) return;
  if (Click(world, "UpgradeShop/InsuficientOrbsMenu/Ok", screenSize)) {
    if (!buyingSkill_.empty()) Say("cannot pay for a level of " + buyingSkill_);
    buyingSkill_.clear();
    return;
  }
  GameObject* shop = world.Find("UpgradeShop/MainUpgradeShop");
  if (!shop) return;
  if (!buyingSkill_.empty()) {
    // Back on the shop after the click: a purchase shows in the purse or the level.
    const int orbs = NumberShown(Below(shop, "OrbPurse/Orbs"));
    const int level = NumberShown(Below(shop, (buyingSkill_ + "/Level").c_str()));
    if ((orbs >= 0 && orbs < orbsBeforeBuying_) || (level >= 0 && level > levelBeforeBuying_)) {
      Say("buys a level of " + buyingSkill_ + (level >= 0 ? " (level " + std::to_string(level) + ")" : std::string()) +
          (orbs >= 0 ? ", " + std::to_string(orbs) + " orbs left" : std::string()));
    } else {
      Say("tries to buy a level of " + buyingSkill_ + ", but nothing is bought");
    }
    buyingSkill_.clear();
  }
  if (!shoppedForSkill_) {
    shoppedForSkill_ = true;
    const int orbs = NumberShown(Below(shop, "OrbPurse/Orbs"));
    std::vector<const char*> affordable;
    for (const char* skill : kSkills) {
      const int price = NumberShown(Below(shop, (std::string(skill) + "/Price").c_str()));
      if (price >= 0 && price <= orbs && world.Find(std::string("UpgradeShop/MainUpgradeShop/") + skill + "/Buy")) {
        affordable.push_back(skill);
      }
    }
    if (!affordable.empty()) {
      const char* skill = affordable[static_cast<size_t>(random_.Range(0, static_cast<int>(affordable.size())))];
      if (Click(world, std::string("UpgradeShop/MainUpgradeShop/") + skill + "/Buy", screenSize)) {
        buyingSkill_ = skill;
        orbsBeforeBuying_ = orbs;
        levelBeforeBuying_ = NumberShown(Below(shop, (std::string(skill) + "/Level").c_str()));
      }
      return;
    }
  }
  if (Click(world, "UpgradeShop/MainUpgradeShop/Done", screenSize)) Say("leaves the upgrade shop");
}

void Autopilot::ShopForWeapon(engine::World& world, engine::Vector2 screenSize) {
  if (Click(world, "WeaponShop/BuyConfirmation/Yes", screenSize)) return;
  if (Click(world, "WeaponShop/NotEnoughOrbs/Ok", screenSize)) {
    if (orbsBeforeWeapon_ >= 0) Say("cannot pay for the " + weaponWanted_);
    orbsBeforeWeapon_ = -1;
    return;
  }
  if (world.Find("WeaponShop/EquipMenu")) {
    // The shop asks where to put a weapon only once it is paid for.
    if (orbsBeforeWeapon_ >= 0) Say("buys the " + weaponWanted_);
    orbsBeforeWeapon_ = -1;
    // The weapon just bought goes into the fourth slot, after the new game's three.
    if (!placedWeapon_ && Click(world, "WeaponShop/EquipMenu/Slot4", screenSize)) {
      placedWeapon_ = true;
      Say("puts the " + weaponWanted_ + " in slot 4");
    }
    return;
  }
  GameObject* menu = world.Find("WeaponShop/WeaponMenu");
  auto* list = menu ? Below(menu, "List")->GetComponent<engine::ScrollSnapList>() : nullptr;
  if (!list) return;
  if (orbsBeforeWeapon_ >= 0) {
    // Back on the list without the question where to put it: a purchase shows in the purse.
    const int orbs = NumberShown(Below(menu, "OrbPurse/Orbs"));
    if (orbs >= 0 && orbs < orbsBeforeWeapon_) {
      Say("buys the " + weaponWanted_);
    } else {
      Say("tries to buy the " + weaponWanted_ + ", but nothing is bought");
    }
    orbsBeforeWeapon_ = -1;
  }
  if (!shoppedForWeapon_ && weaponWanted_.empty()) {
    const int orbs = NumberShown(Below(menu, "OrbPurse/Orbs"));
    std::vector<std::string> affordable;
    for (GameObject* page : list->entries()) {
      GameObject* price = Below(page, "Price");
      const int cost = NumberShown(Below(page, "Price/Amount"));
      if (price && price->activeSelf() && cost >= 0 && cost <= orbs) affordable.push_back(page->name());
    }
    if (affordable.empty()) {
      shoppedForWeapon_ = true;
    } else {
      weaponWanted_ = affordable[static_cast<size_t>(random_.Range(0, static_cast<int>(affordable.size())))];
    }
  }
  if (!shoppedForWeapon_) {
    const std::vector<GameObject*> pages = list->entries();
    int wanted = 0;
    while (wanted < static_cast<int>(pages.size()) && pages[static_cast<size_t>(wanted)]->name() != weaponWanted_) ++wanted;
    if (wanted != list->currentPage()) {
      Click(world, wanted > list->currentPage() ? "WeaponShop/WeaponMenu/Next" : "WeaponShop/WeaponMenu/Previous", screenSize);
    } else if (Click(world, "WeaponShop/WeaponMenu/Main", screenSize)) {
      shoppedForWeapon_ = true;
      orbsBeforeWeapon_ = std::max(0, NumberShown(Below(menu, "OrbPurse/Orbs")));
    }
    return;
  }
  if (Click(world, "WeaponShop/WeaponMenu/Done", screenSize)) Say("leaves the armory");
}

}  // namespace app
