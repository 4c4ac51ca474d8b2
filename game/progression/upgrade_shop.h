#pragma once

// The spawn room's upgrade shop: the player spends orbs on skill levels. A buy button names its
// skill, the confirmation panel asks with the price, and a confirmed purchase raises the level,
// saves all progress and, for Health and Armor, adds 5 to the player's maximum and fills it up.
// A skill at level 30 loses its buy button. The spawn-room routine waits on this panel until the
// player closes it (deactivates its object).

#include <array>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"
#include "game/common/enums.h"

namespace game {

class UpgradeShop : public engine::Behaviour {
  UC_COMPONENT(UpgradeShop, engine::Behaviour)

public:
  static constexpr int kMaxLevel = 30;

  // Buy buttons and level texts, in the order Health, Defense, Damage, Speed, Armor.
  std::array<engine::Ref<engine::GameObject>, kSkillCount> upgradeButtons;
  std::array<engine::Ref<engine::Text>, kSkillCount> skillsTexts;
  // The next level's price beside each row, same order ("MAX" at the cap); a row may leave it unset.
  std::array<engine::Ref<engine::Text>, kSkillCount> priceTexts;
  engine::Ref<engine::GameObject> confirmationMenu;
  engine::Ref<engine::GameObject> mainUpgradeShop;
  engine::Ref<engine::Text> confirmationMenuText;
  engine::Ref<engine::Text> totalOrbsHas;
  engine::Ref<engine::GameObject> insuficientOrbsMenu;
  float experienceModifier = 0;  // growth of the price per level
  float baseOrbsForLevelUp = 0;  // price of the first level

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void UpdateShopVisuals();
  // A buy button's choice, with the Skills value of its row.
  void SetSkillToIncrease(int skill);
  // The confirm button.
  void IncreaseSkill();

  Skills skillToIncrease() const { return skillToIncrease_; }
  int orbsNeeded() const { return orbsNeeded_; }

private:
  int calculateNecessaryOrbsForLevelUp(Skills skill) const;
  void RewardTheBody(Skills skill) const;

  Skills skillToIncrease_ = Skills::Health;
  int orbsNeeded_ = 0;
};

}  // namespace game
