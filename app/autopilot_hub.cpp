// The autopilot in the hub: the main menu, the two shops the spawn room opens, the floor chooser and
// the walk into the portal, all through clicks on what the screens show and the rig's controls.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "engine/core/world.h"
#include "engine/ui/scroll_snap_list.h"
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
  engine::UIClick(world, rect->ComputeScreenRect(screenSize).center(), screenSize);
  return true;
}

void Autopilot::PlayHub(engine::World& world, engine::Vector2 screenSize) {
  if (frame_ <= 60 || frame_ < nextClickAt_) return;  // the menu settles; a click's panels show
  if (world.Find("MainMenu")) {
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
    if (player && player->currentWeaponIndex() > 0 && portal) WalkTo(world, portal->transform().position(), true, true);
  }
  if (frame_ > std::max<uint64_t>(menuClickedAt_, 60) + hubPatience_) Finish("no way on from the hub");
}

void Autopilot::ShopForSkill(engine::World& world, engine::Vector2 screenSize) {
  if (Click(world, "UpgradeShop/ConfirmationMenu/Yes", screenSize)) return;
  if (Click(world, "UpgradeShop/InsuficientOrbsMenu/Ok", screenSize)) return;
  GameObject* shop = world.Find("UpgradeShop/MainUpgradeShop");
  if (!shop) return;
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
      Say(std::string("buys a level of ") + skill);
      Click(world, std::string("UpgradeShop/MainUpgradeShop/") + skill + "/Buy", screenSize);
      return;
    }
  }
  if (Click(world, "UpgradeShop/MainUpgradeShop/Done", screenSize)) Say("leaves the upgrade shop");
}

void Autopilot::ShopForWeapon(engine::World& world, engine::Vector2 screenSize) {
  if (Click(world, "WeaponShop/BuyConfirmation/Yes", screenSize)) return;
  if (Click(world, "WeaponShop/NotEnoughOrbs/Ok", screenSize)) return;
  if (world.Find("WeaponShop/EquipMenu")) {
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
      Say("buys the " + weaponWanted_);
    }
    return;
  }
  if (Click(world, "WeaponShop/WeaponMenu/Done", screenSize)) Say("leaves the armory");
}

}  // namespace app
