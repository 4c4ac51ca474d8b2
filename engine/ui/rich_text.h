#pragma once

// Texts carry colour tags inline: "ENEMY DAMAGE:  <color='green'>+ 0.5</color>". The colour may be
// a name (quoted or not) or #rrggbb / #rrggbbaa. Tags nest; a closing tag returns to the colour
// outside it. Anything that is not a well-formed colour tag stays in the text as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one colour; untagged text has `baseColor`. Adjacent runs of the same
// colour are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor = Color::White());
// The text without its colour tags.
std::string StripRichText(std::string_view text);
// "red", "#00ff00", "#00ff00ff" (case-insensitive); none for anything else.
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace engine
