#pragma once

// A second screen that sells skill levels with the upgrade shop's price rule, each row with its own
// cap: a row's button goes once its level reaches the cap exactly. A purchase stores the new level
// and the orbs left at once, and changes no value of the player's body.

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/enums.h"

namespace game {

class LevelUp : public engine::Behaviour {
  UC_COMPONENT(LevelUp, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> confirmationMenu;
  engine::Ref<engine::GameObject> levelUpSelectMenu;
  engine::Ref<engine::GameObject> notEnoughOrbsMenu;
  engine::Ref<engine::Button> damageLevelIncreaseButton;
  engine::Ref<engine::Text> damageLevelText;
  engine::Ref<engine::Button> healthLevelIncreaseButton;
  engine::Ref<engine::Text> healthLevelText;
  engine::Ref<engine::Button> defenseLevelIncreaseButton;
  engine::Ref<engine::Text> defenseLevelText;
  engine::Ref<engine::Button> speedLevelIncreaseButton;
  engine::Ref<engine::Text> speedLevelText;
  // The fifth row serves the Armor skill.
  engine::Ref<engine::Button> luckLevelIncreaseButton;
  engine::Ref<engine::Text> luckLevelText;
  engine::Ref<engine::Text> orbsText;
  int maxDamageLevel = 0;
  int maxHealthLevel = 0;
  int maxDefenseLevel = 0;
  int maxSpeedLevel = 0;
  int maxLuckLevel = 0;  // caps Armor
  int baseOrbsForLevelUp = 0;
  float experienceModifier = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  void UpdateLevelUpUI();
  void UpdateSkillUI(Skills skill, int maxLevelSkill, engine::Button* increaseSkillButton, engine::Text* skillLevelText);
  // A row's button, with the Skills value of its row.
  void ActivateConfirmMenu(int skill);
  void ConfirmLevelUp();
  void DenyLevelUp();

  Skills currentSkillToUpgrade() const { return currentSkillToUpgrade_; }
  int orbsNeeded() const { return orbsNeeded_; }

private:
  int calculateNecessaryOrbsForLevelUp(Skills skill) const;

  Skills currentSkillToUpgrade_ = Skills::Health;
  int orbsNeeded_ = 0;
  bool choicePending_ = false;
};

}  // namespace game
