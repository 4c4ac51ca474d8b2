/*
 * Writes a skill's per-level number into the text on its own object, once, in Awake.
 */
#include "game/progression/skill_effect_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progression/skill_effects.h"

namespace game {

namespace {
constexpr std::string_view kPlaceholder = "{perLevel}";

std::string Number(float value) {
  char text[32];
  // Values within 0.005 of a whole number print without decimals: 5 gives "5", 0.2 gives "0.2".
  std::snprintf(text, sizeof text, std::fabs(value - std::round(value)) < 0.005f ? "%.0f" : "%.1f",
                static_cast<double>(value));
  return text;
}
}  // namespace

void SkillEffectText::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("skill", skill);
}

void SkillEffectText::Awake() {
  engine::Text* line = gameObject().GetComponent<engine::Text>();
  if (!line) return;
  std::string text = line->text;
  for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at)) {
    const std::string value = Number(EffectPerLevel(skill));
    text.replace(at, kPlaceholder.size(), value);
    // Continues after the inserted number, so each placeholder in the line is replaced once.
    at += value.size();
  }
  line->SetText(std::move(text));
}

}  // namespace game
