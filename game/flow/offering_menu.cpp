/*
 * Fills the dialog from the manager's current offering whenever its object is enabled, and turns
 * the two buttons into calls back to the manager. The offering must therefore be chosen before the
 * object is activated, as RoomCleared does. Both buttons hide the dialog first; cancelling then
 * unpauses directly, while watching leaves that to the manager.
 */
#include "game/flow/offering_menu.h"

#include "game/flow/game_manager.h"

namespace game {

void OfferingMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("Health", Health);
  v("Armor", Armor);
  v("Rune", Rune);
  v("Bullets", Bullets);
  v("weapons", weapons);
  v("orbs", orbs);
  v("currentOfferingImage", currentOfferingImage);
  v("text", text);
  v.Op<&OfferingMenu::WatchADDButtonPressed>("WatchADDButtonPressed");
  v.Op<&OfferingMenu::CancelAddWatch>("CancelAddWatch");
}

const char* OfferingMenu::DialogText(Offerings offering) {
  switch (offering) {
    case Offerings::Health: return "DANGER! You are LOW on HEALTH! Watch an ADD to recieve a HEALTHKIT now INSTANTLY!";
    case Offerings::Armor: return "Your ARMOR is LOW. Watch an ADD now and get more protection!";
    case Offerings::Bullets: return "You're LOW on BULLETS! Watch and ADD now to get more BULLETS!";
    case Offerings::Runes: return "Watch an ADD now to get a special RUNE!";
    case Offerings::Weapon:
      return "You have few weapons in your arsenal. Watch an ADD to get a new weapon! (For this run only)";
    // The 2000 is plain text, separate from the manager's kOrbsReward, so the two must be changed
    // together.
    case Offerings::Orbs: return "GET MORE ORBS! Watch an ADD now and get 2000 ORBS!";
  }
  return "";
}

// Returns a reference to one of this menu's own fields, so it is valid only as long as the menu.
const engine::AssetRef<engine::Texture>& OfferingMenu::Picture(Offerings offering) const {
  switch (offering) {
    case Offerings::Health: return Health;
    case Offerings::Armor: return Armor;
    case Offerings::Bullets: return Bullets;
    case Offerings::Runes: return Rune;
    case Offerings::Weapon: return weapons;
    case Offerings::Orbs: return orbs;
  }
  return orbs;
}

void OfferingMenu::OnEnable() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (text) text->SetText(DialogText(manager->currentOffering));
  if (currentOfferingImage) currentOfferingImage->SetPicture(Picture(manager->currentOffering));
}

void OfferingMenu::WatchADDButtonPressed() {
  // The dialog goes while the advert plays; the advert's end resumes the game or shows the notice.
  gameObject().SetActive(false);
  // With no advert ready, the manager goes straight to its failure notice.
  if (GameManager* manager = GameManager::instance()) manager->ShowRewardedAdd();
}

void OfferingMenu::CancelAddWatch() {
  gameObject().SetActive(false);
  if (GameManager* manager = GameManager::instance()) manager->UnpauseGame();
}

}  // namespace game
