/*
 * Polls the manager's rune flags every frame and shows, hides and moves the icons to match, so
 * nothing has to notify it when a rune is gained or lost.
 */
#include "game/flow/held_runes.h"

#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"

namespace game {

namespace {
constexpr size_t kRuneKinds = 10;  // PlusDamage .. MoreAmmo
}  // namespace

void HeldRunes::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("runeIcons", runeIcons);
  v("spacing", spacing, engine::Range(0, 1000));
}

void HeldRunes::Update() {
  GameManager* manager = GameManager::instance();
  int shown = 0;
  for (size_t kind = 0; kind < runeIcons.size() && kind < kRuneKinds; ++kind) {
    engine::GameObject* icon = runeIcons[kind].get();
    if (!icon) continue;
    const bool held = manager && manager->HasRune(static_cast<RuneType>(kind));
    if (icon->activeSelf() != held) icon->SetActive(held);
    if (!held) continue;
    // Counts shown icons, not kinds: with kinds 1 and 4 held and spacing 60, they sit at 0 and 60.
    if (auto* rect = icon->GetComponent<engine::UIRect>()) rect->anchoredPosition.x = spacing * shown;
    ++shown;
  }
}

}  // namespace game
