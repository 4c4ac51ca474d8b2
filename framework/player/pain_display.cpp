/*
 * Keeps an opacity that jumps with each hit and falls steadily in Update.
 */
#include "framework/player/pain_display.h"

#include <algorithm>

#include "engine/core/world.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/player/local_player.h"

namespace fw {

void PainDisplay::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("texture", texture);
  v("flashPerHit", flashPerHit, engine::Range(0, 1));
  v("fadeSpeed", fadeSpeed, engine::Range(0, 100));
  v.State("flash", flash_);
}

void PainDisplay::Start() {
  LocalPlayer* player = GetComponentInParent<LocalPlayer>();
  if (PlayerDamageHandler* handler = player ? player->damageHandler() : nullptr) {
    // Hits add up to full opacity at most: at 0.35 each, a third quick hit gives 1, not 1.05.
    handler->damaged.Add([this](const DamageInfo&, float) { flash_ = std::min(1.0f, flash_ + flashPerHit); }, this);
  }
}

// At the default speed a full flash is gone after about 0.67 seconds.
void PainDisplay::Update() { flash_ = std::max(0.0f, flash_ - fadeSpeed * world()->time().deltaTime()); }

}  // namespace fw
