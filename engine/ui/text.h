#pragma once

#include <string>
#include <vector>

#include "engine/reflect/enum_desc.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

UC_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)

// A line or block of text; colour tags in it are honoured when `richText` is on.
class Text final : public Graphic {
  UC_COMPONENT(Text, Graphic)

public:
  Text() { raycastTarget = false; }
  void Fields(FieldVisitor& v) override;

  std::string text;
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  // A dark edge around every letter, in reference pixels, so a counter reads over any floor or
  // wall; 0 leaves only the small shadow every text casts.
  float outline = 0;

  void SetText(std::string value) { text = std::move(value); }
  // The coloured runs to draw: the text's own colour outside any tag.
  std::vector<TextRun> runs() const;
  // What the text reads without its tags.
  std::string plainText() const;
};

}  // namespace engine
