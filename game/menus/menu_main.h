#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace game {

// The title menu of the hub. It asks for privacy-policy consent once, then shows the main buttons:
// Continue (only when a game was started before), New Game (through the overwrite confirmation
// when progress exists, through the control-scheme choice on the first game), the difficulty
// buttons, Options, the two web links and Quit. Which panel each button shows or hides besides
// what these operations do is wired in content.
class MenuMain : public engine::Behaviour {
  UC_COMPONENT(MenuMain, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> newGameMenu;           // asks before a new game overwrites progress
  engine::Ref<engine::GameObject> newGameLoadingScreen;  // shown while the new game's floor loads
  engine::Ref<engine::GameObject> buttonGroup;           // the main buttons
  engine::Ref<engine::GameObject> policyMenu;            // the privacy-policy consent panel
  engine::Ref<engine::GameObject> controlSchemeMenu;     // the first game's control-scheme choice
  // The two pages the menu links to.
  std::string privacyPolicyAddress;
  std::string videoChannelAddress;
  // One button per difficulty, in the order of its values; the chosen one is drawn lit.
  std::vector<engine::Ref<engine::GameObject>> difficultyButtons;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  void ContinuePressed();
  void NewGamePressed();
  void BeginNewGame();
  void ViewPrivacyPolicy();
  void AcceptPolicy();
  void VisitVelloran();
  void SetDifficulty(int difficulty);
  // Ends the program (its stored settings are saved on the way out).
  void QuitGame();

private:
  void ShowChosenDifficulty();
};

}  // namespace game
