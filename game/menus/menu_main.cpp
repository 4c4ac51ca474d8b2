/*
 * Runs the title menu by switching panels on and off and passing the player's choices to the
 * GameManager and the settings store. Start picks between the consent panel and the main buttons
 * from the stored acceptance. A new game goes through one of two panels before BeginNewGame hands
 * over to the manager. The chosen difficulty is kept both in the manager and in the store, and the
 * lit button is drawn from whichever is there.
 */
#include "game/menus/menu_main.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/common/enums.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"
#include "services/web_links.h"

namespace game {

namespace {

const engine::Color kChosen(0.62f, 0.3f, 0.1f, 0.95f);
const engine::Color kNotChosen(0.22f, 0.08f, 0.05f, 0.9f);

// A panel that content left unset is passed over, so callers need no check of their own.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void MenuMain::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("newGameMenu", newGameMenu);
  v("newGameLoadingScreen", newGameLoadingScreen);
  v("buttonGroup", buttonGroup);
  v("policyMenu", policyMenu);
  v("controlSchemeMenu", controlSchemeMenu);
  v("privacyPolicyAddress", privacyPolicyAddress);
  v("videoChannelAddress", videoChannelAddress);
  v("difficultyButtons", difficultyButtons);
  v.Op<&MenuMain::ContinuePressed>("ContinuePressed");
  v.Op<&MenuMain::NewGamePressed>("NewGamePressed");
  v.Op<&MenuMain::BeginNewGame>("BeginNewGame");
  v.Op<&MenuMain::ViewPrivacyPolicy>("ViewPrivacyPolicy");
  v.Op<&MenuMain::AcceptPolicy>("AcceptPolicy");
  v.Op<&MenuMain::VisitVelloran>("VisitVelloran");
  v.Op<&MenuMain::SetDifficulty>("SetDifficulty");
  v.Op<&MenuMain::QuitGame>("QuitGame");
}

void MenuMain::Start() {
  const bool accepted = SettingsX::GetBool(world()->settings(), "PolicyAccepted");
  // The two get opposite states, so the main buttons stay hidden until the policy has been
  // accepted.
  SetShown(policyMenu, !accepted);
  SetShown(buttonGroup, accepted);
  ShowChosenDifficulty();
}

void MenuMain::ContinuePressed() {
  if (GameManager* manager = GameManager::instance()) manager->StartSpawningRoomRoutine();
}

void MenuMain::NewGamePressed() {
  // Hidden in both cases, so the panel chosen below does not share the screen with the main
  // buttons.
  SetShown(buttonGroup, false);
  // Progress exists once a floor was entered: it is only wiped after a yes.
  if (SettingsX::GetBool(world()->settings(), "GameLaunchedFirstTime")) {
    SetShown(newGameMenu, true);
  } else {
    SetShown(controlSchemeMenu, true);
  }
}

void MenuMain::BeginNewGame() {
  // Put up before the manager is asked, so it is already active when the new game begins.
  SetShown(newGameLoadingScreen, true);
  if (GameManager* manager = GameManager::instance()) manager->BeginNewGame();
}

void MenuMain::ViewPrivacyPolicy() { services::WebLinks::Of(*world()).Open(privacyPolicyAddress); }

void MenuMain::AcceptPolicy() {
  // Kept in the store, so the next Start goes straight to the main buttons.
  SettingsX::SetBool(world()->settings(), "PolicyAccepted", true);
  SetShown(buttonGroup, true);
}

void MenuMain::VisitVelloran() { services::WebLinks::Of(*world()).Open(videoChannelAddress); }

void MenuMain::SetDifficulty(int difficulty) {
  // A button wired with a number that names no difficulty picks the nearest one.
  difficulty = std::clamp(difficulty, static_cast<int>(Difficulty::VeryEasy), static_cast<int>(Difficulty::Nightmare));
  // The manager's value serves the running game and the stored one serves when there is no
  // manager. Both are set before the buttons are redrawn, since ShowChosenDifficulty may read
  // either.
  if (GameManager* manager = GameManager::instance()) manager->selectedDifficulty = static_cast<Difficulty>(difficulty);
  world()->settings().SetInt("Difficulty", difficulty);
  ShowChosenDifficulty();
}

void MenuMain::QuitGame() { world()->RequestQuit(); }

void MenuMain::ShowChosenDifficulty() {
  GameManager* manager = GameManager::instance();
  // The manager wins over the store; with no manager and nothing stored, Easy is lit.
  const int chosen = manager ? static_cast<int>(manager->selectedDifficulty)
                             : world()->settings().GetInt("Difficulty", static_cast<int>(Difficulty::Easy));
  // The position in the list is the difficulty's number: a chosen value of 2 lights the third
  // button. An empty slot is skipped but still counts, so the ones after it keep their numbers.
  for (size_t i = 0; i < difficultyButtons.size(); ++i) {
    engine::GameObject* button = difficultyButtons[i].get();
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (image) image->SetColor(static_cast<int>(i) == chosen ? kChosen : kNotChosen);
  }
}

}  // namespace game
