/*
 * Fits the framework's player health to the game's progression: skill levels raise the maximums,
 * carried amounts fill them, and a death is passed on to the game manager.
 */
#include "game/player/my_player_damage_handler.h"

#include "game/flow/game_manager.h"
#include "game/progression/skill_effects.h"

namespace game {

void MyPlayerDamageHandler::Prepare() {
  PlayerDamageHandler::Prepare();
  GameManager* manager = GameManager::instance();
  if (!manager || !CompareTag("Player")) return;
  // Both maximums are raised before the fill below, because a carried amount of 0 falls back to
  // them.
  maxArmor += kArmorPerLevel * static_cast<float>(manager->SkillLevel(Skills::Armor));
  maxHealth += kHealthPerLevel * static_cast<float>(manager->SkillLevel(Skills::Health));
  TakeCarriedHealthAndArmor();
}

void MyPlayerDamageHandler::TakeCarriedHealthAndArmor() {
  GameManager* manager = GameManager::instance();
  if (!manager || !CompareTag("Player")) return;
  armor = manager->previousArmor > 0 ? manager->previousArmor : maxArmor;
  currentHealth = manager->previousHealth > 0 ? manager->previousHealth : maxHealth;
}

void MyPlayerDamageHandler::Damage(float damage) { PlayerDamageHandler::Damage(damage); }

void MyPlayerDamageHandler::Die() {
  PlayerDamageHandler::Die();
  if (GameManager* manager = GameManager::instance()) {
    // Set before the call, so the flag already holds when PlayerDied runs.
    manager->skipMainMenu = true;
    manager->PlayerDied();
  }
}

}  // namespace game
