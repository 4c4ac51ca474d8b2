/*
 * Sells skill levels for orbs in two steps. SetSkillToIncrease stores the chosen skill with its
 * price and opens the confirmation; IncreaseSkill then charges that stored price, raises the
 * level, saves and refreshes the rows. Levels and orbs live in GameManager, so the shop holds just
 * the pending choice. Update keeps the orb total and the price colours current, while level texts,
 * prices and buttons change in UpdateShopVisuals.
 */
#include "game/progression/upgrade_shop.h"

#include <string>

#include "engine/reflect/enum_desc.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/progression/level_up_price.h"
#include "game/progression/price_colour.h"

namespace game {

namespace {
// The skill of each row. The button, level and price arrays are indexed by row and must be filled
// in this order, whereas SetSkillToIncrease takes a Skills value and not a row.
constexpr Skills kRowOrder[kSkillCount] = {Skills::Health, Skills::Defense, Skills::Damage, Skills::Speed,
                                           Skills::Armor};
}  // namespace

void UpgradeShop::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("upgradeButtons", upgradeButtons);
  v("skillsTexts", skillsTexts);
  v("priceTexts", priceTexts);
  v.State("skillToIncrease", skillToIncrease_);
  v("confirmationMenu", confirmationMenu);
  v("mainUpgradeShop", mainUpgradeShop);
  v("confirmationMenuText", confirmationMenuText);
  v("totalOrbsHas", totalOrbsHas);
  v("insuficientOrbsMenu", insuficientOrbsMenu);
  v("experienceModifier", experienceModifier, engine::Range(0, 100));
  v("baseOrbsForLevelUp", baseOrbsForLevelUp, engine::Range(0, 1e9));
  v.State("orbsNeeded", orbsNeeded_);
  v.Op<&UpgradeShop::UpdateShopVisuals>("UpdateShopVisuals");
  v.Op<&UpgradeShop::SetSkillToIncrease>("SetSkillToIncrease");
  v.Op<&UpgradeShop::IncreaseSkill>("IncreaseSkill");
}

void UpgradeShop::Start() { UpdateShopVisuals(); }

void UpgradeShop::Update() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (totalOrbsHas) totalOrbsHas->SetText(std::to_string(manager->totalOrbsGathered));
  // Each price shows at a glance whether the orbs held pay for it.
  for (int row = 0; row < kSkillCount; ++row) {
    // A row at the cap shows "MAX" instead of a price, so it is not coloured.
    if (!priceTexts[row] || manager->SkillLevel(kRowOrder[row]) >= kMaxLevel) continue;
    ShowAffordability(*priceTexts[row], calculateNecessaryOrbsForLevelUp(kRowOrder[row]), manager->totalOrbsGathered);
  }
}

int UpgradeShop::calculateNecessaryOrbsForLevelUp(Skills skill) const {
  const GameManager* manager = GameManager::instance();
  // Priced from the level held now: with modifier 2 and base 100, a skill at level 3 costs 800.
  // Without a manager the level counts as 0.
  return OrbsForLevelUp(experienceModifier, baseOrbsForLevelUp, manager ? manager->SkillLevel(skill) : 0);
}

void UpgradeShop::UpdateShopVisuals() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  for (int row = 0; row < kSkillCount; ++row) {
    const int level = manager->SkillLevel(kRowOrder[row]);
    if (skillsTexts[row]) skillsTexts[row]->SetText(std::to_string(level));
    if (priceTexts[row]) {
      priceTexts[row]->SetText(level >= kMaxLevel ? "MAX" : std::to_string(calculateNecessaryOrbsForLevelUp(kRowOrder[row])));
    }
    // Hidden at the cap and never shown again here: levels only rise.
    if (level >= kMaxLevel && upgradeButtons[row]) upgradeButtons[row]->SetActive(false);
  }
}

void UpgradeShop::SetSkillToIncrease(int skill) {
  // A button of the scene passes its row's skill; a number naming no skill asks for nothing.
  if (skill < 0 || skill >= kSkillCount) return;
  if (mainUpgradeShop) mainUpgradeShop->SetActive(false);
  skillToIncrease_ = static_cast<Skills>(skill);
  // Kept for IncreaseSkill, so the player is charged the price shown in the question.
  orbsNeeded_ = calculateNecessaryOrbsForLevelUp(skillToIncrease_);
  if (confirmationMenuText) {
    confirmationMenuText->SetText("ARE YOU SURE YOU WANT TO UPGRADE <color='green'>" + engine::EnumName(skillToIncrease_) +
                                  "</color> for <color='red'>" + std::to_string(orbsNeeded_) + "</color> ORBS ?");
  }
  if (confirmationMenu) confirmationMenu->SetActive(true);
}

void UpgradeShop::IncreaseSkill() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  // Worked out in 64 bits, since the price can be the largest int. With 30 orbs a price of 22
  // leaves 8; a result of exactly 0 still buys.
  const long long left = static_cast<long long>(manager->totalOrbsGathered) - orbsNeeded_;
  if (left < 0) {
    if (mainUpgradeShop) mainUpgradeShop->SetActive(false);
    if (insuficientOrbsMenu) insuficientOrbsMenu->SetActive(true);
  } else {
    manager->totalOrbsGathered = static_cast<int>(left);
    manager->skills[skillToIncrease_] = manager->SkillLevel(skillToIncrease_) + 1;
    // Saved after both the orbs and the level have changed, so the stored data holds the whole
    // purchase.
    manager->SaveData();
    if (mainUpgradeShop) mainUpgradeShop->SetActive(true);
    RewardTheBody(skillToIncrease_);
  }
  // Runs after the level has risen, so the row shows its new level and next price, or loses its
  // button at the cap.
  UpdateShopVisuals();
  if (confirmationMenu) confirmationMenu->SetActive(false);
}

void UpgradeShop::RewardTheBody(Skills skill) const {
  // IncreaseSkill has already checked that the manager exists. Without a local player the purchase
  // stands and just the body is left alone.
  fw::LocalPlayer* local = GameManager::instance()->localPlayer();
  if (!local) return;
  if (skill == Skills::Armor) {
    if (fw::PlayerDamageHandler* body = local->damageHandler()) {
      body->maxArmor += 5;
      // The purchase also refills: armour at 20 of 50 becomes 55 of 55.
      body->armor = body->maxArmor;
    }
  } else if (skill == Skills::Health) {
    local->SetMaxHealth(local->maxHealth() + 5);
    // Health is filled to the new maximum too, so the maximum has to be raised first. Other skills
    // change nothing on the body here.
    local->SetHealth(local->maxHealth());
  }
}

}  // namespace game
