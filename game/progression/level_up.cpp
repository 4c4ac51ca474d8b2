/*
 * Sells a skill level in two steps: ActivateConfirmMenu records the skill and its price and opens
 * either the confirmation or the not-enough-orbs panel, then ConfirmLevelUp or DenyLevelUp closes
 * it and brings the selection back. The recorded skill, price and pending flag link these calls,
 * and the price is not worked out again at confirmation. Levels and orbs live in the game manager,
 * and a purchase changes them there, writes both to the settings store and redraws the rows.
 */
#include "game/progression/level_up.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"
#include "engine/reflect/enum_desc.h"
#include "game/common/first_below.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_progress.h"
#include "game/progression/level_up_price.h"

namespace game {

namespace {

// A panel that is unset or has no text below it is passed over, so a scene may leave either out.
void SetFirstTextBelow(const engine::Ref<engine::GameObject>& panel, const std::string& text) {
  if (!panel) return;
  if (engine::Text* line = FirstBelow<engine::Text>(*panel)) line->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

std::string UpperCase(std::string name) {
  // std::toupper is undefined for negative values other than EOF, so each character is taken as
  // unsigned char first.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace

void LevelUp::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("confirmationMenu", confirmationMenu);
  v("levelUpSelectMenu", levelUpSelectMenu);
  v("notEnoughOrbsMenu", notEnoughOrbsMenu);
  v("damageLevelIncreaseButton", damageLevelIncreaseButton);
  v("damageLevelText", damageLevelText);
  v("healthLevelIncreaseButton", healthLevelIncreaseButton);
  v("healthLevelText", healthLevelText);
  v("defenseLevelIncreaseButton", defenseLevelIncreaseButton);
  v("defenseLevelText", defenseLevelText);
  v("speedLevelIncreaseButton", speedLevelIncreaseButton);
  v("speedLevelText", speedLevelText);
  v("luckLevelIncreaseButton", luckLevelIncreaseButton);
  v("luckLevelText", luckLevelText);
  v("orbsText", orbsText);
  v("maxDamageLevel", maxDamageLevel, engine::Range(0, kMaxStoredSkillLevel));
  v("maxHealthLevel", maxHealthLevel, engine::Range(0, kMaxStoredSkillLevel));
  v("maxDefenseLevel", maxDefenseLevel, engine::Range(0, kMaxStoredSkillLevel));
  v("maxSpeedLevel", maxSpeedLevel, engine::Range(0, kMaxStoredSkillLevel));
  v("maxLuckLevel", maxLuckLevel, engine::Range(0, kMaxStoredSkillLevel));
  v.State("currentSkillToUpgrade", currentSkillToUpgrade_);
  v.State("orbsNeeded", orbsNeeded_);
  v.State("choicePending", choicePending_);
  v("baseOrbsForLevelUp", baseOrbsForLevelUp, engine::Range(0, 1e9));
  v("experienceModifier", experienceModifier, engine::Range(0, 100));
  v.Op<&LevelUp::UpdateLevelUpUI>("UpdateLevelUpUI");
  v.Op<&LevelUp::ActivateConfirmMenu>("ActivateConfirmMenu");
  v.Op<&LevelUp::ConfirmLevelUp>("ConfirmLevelUp");
  v.Op<&LevelUp::DenyLevelUp>("DenyLevelUp");
}

void LevelUp::Start() { UpdateLevelUpUI(); }

// The price depends on the level already reached; without a manager that counts as 0, which gives
// the price of the first level.
int LevelUp::calculateNecessaryOrbsForLevelUp(Skills skill) const {
  const GameManager* manager = GameManager::instance();
  return OrbsForLevelUp(experienceModifier, static_cast<float>(baseOrbsForLevelUp),
                        manager ? manager->SkillLevel(skill) : 0);
}

void LevelUp::UpdateLevelUpUI() {
  GameManager* manager = GameManager::instance();
  // Going on without a manager would make UpdateSkillUI take each level as 0 and hide the button
  // of a row whose cap is 0.
  if (!manager) return;
  UpdateSkillUI(Skills::Damage, maxDamageLevel, damageLevelIncreaseButton.get(), damageLevelText.get());
  UpdateSkillUI(Skills::Health, maxHealthLevel, healthLevelIncreaseButton.get(), healthLevelText.get());
  UpdateSkillUI(Skills::Speed, maxSpeedLevel, speedLevelIncreaseButton.get(), speedLevelText.get());
  UpdateSkillUI(Skills::Defense, maxDefenseLevel, defenseLevelIncreaseButton.get(), defenseLevelText.get());
  UpdateSkillUI(Skills::Armor, maxLuckLevel, luckLevelIncreaseButton.get(), luckLevelText.get());
  if (orbsText) {
    std::string orbs = std::to_string(manager->totalOrbsGathered);
    orbs.insert(0, 1, 'x');  // a literal + string here trips a false warning of the compiler
    orbsText->SetText(std::move(orbs));
  }
}

// Redraws one row from the manager's current level. The button is only ever hidden, not shown
// again: with a cap of 10, the redraw after buying level 10 removes it. Either widget may be null.
void LevelUp::UpdateSkillUI(Skills skill, int maxLevelSkill, engine::Button* increaseSkillButton,
                            engine::Text* skillLevelText) {
  const GameManager* manager = GameManager::instance();
  const int level = manager ? manager->SkillLevel(skill) : 0;
  if (skillLevelText) skillLevelText->SetText(std::to_string(level));
  // Only the cap exactly: a level stored above it keeps its button.
  if (level == maxLevelSkill && increaseSkillButton) increaseSkillButton->gameObject().SetActive(false);
}

void LevelUp::ActivateConfirmMenu(int skill) {
  GameManager* manager = GameManager::instance();
  // The number comes from a button in the scene, so it is checked before the cast; one that names
  // no skill leaves the earlier choice and the panels as they were.
  if (!manager || skill < 0 || skill >= kSkillCount) return;
  currentSkillToUpgrade_ = static_cast<Skills>(skill);
  // Fixed here so that the price the panel shows is the one ConfirmLevelUp charges.
  orbsNeeded_ = calculateNecessaryOrbsForLevelUp(currentSkillToUpgrade_);
  Show(levelUpSelectMenu, false);
  // Widened to 64 bits so the subtraction cannot overflow for any two ints. With 20 orbs and a
  // price of 22 the result is -2, which opens the not-enough panel; a result of 0 still allows the
  // purchase.
  if (static_cast<long long>(manager->totalOrbsGathered) - orbsNeeded_ < 0) {
    // This also drops an earlier choice that was affordable, so a confirm arriving now buys
    // nothing.
    choicePending_ = false;
    Show(notEnoughOrbsMenu, true);
    SetFirstTextBelow(notEnoughOrbsMenu, "Not enough orbs!. You need " + std::to_string(orbsNeeded_) +
                                             " orbs to upgrade this skill.");
  } else {
    choicePending_ = true;
    Show(confirmationMenu, true);
    SetFirstTextBelow(confirmationMenu, "Upgrade <color=#00ff00ff>" + UpperCase(engine::EnumName(currentSkillToUpgrade_)) +
                                            "</color> for <color=#ff0000ff>" + std::to_string(orbsNeeded_) + "</color>");
  }
}

void LevelUp::ConfirmLevelUp() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  // Only a choice the purse could pay when it was offered, and can pay still, is bought: a
  // confirm with nothing chosen, or after the orbs went elsewhere, would take orbs not held.
  if (choicePending_ && manager->totalOrbsGathered >= orbsNeeded_) {
    // The check above keeps the balance from going below zero: 25 orbs at a price of 22 leave 3.
    manager->totalOrbsGathered -= orbsNeeded_;
    const int level = manager->SkillLevel(currentSkillToUpgrade_) + 1;
    manager->skills[currentSkillToUpgrade_] = level;
    engine::SettingsStore& stored = manager->settings();
    // Only the two values this purchase changed are written to the store, and they match what the
    // manager now holds.
    stored.SetInt(SkillKey(currentSkillToUpgrade_), level);
    stored.SetInt("TotalOrbsGathered", manager->totalOrbsGathered);
  }
  // Cleared whether or not anything was bought, so a second confirm cannot charge for the same
  // choice again.
  choicePending_ = false;
  // Redrawn before the selection comes back, so a row that has just reached its cap reappears
  // without its button.
  UpdateLevelUpUI();
  Show(confirmationMenu, false);
  Show(levelUpSelectMenu, true);
}

// Hides both panels, so one method can close the confirmation and the not-enough message alike;
// orbs and levels stay as they are.
void LevelUp::DenyLevelUp() {
  choicePending_ = false;
  Show(confirmationMenu, false);
  Show(notEnoughOrbsMenu, false);
  Show(levelUpSelectMenu, true);
}

}  // namespace game
