/*
 * Declares a text's fields and reads its string either as coloured runs or as bare characters,
 * working both out anew on each call.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("fontSize", fontSize, Range(1, 512));
  v("alignment", alignment);
  v("richText", richText);
  v("outline", outline, Range(0.0f, 16.0f));
}

std::vector<TextRun> Text::runs() const {
  // An empty string gives no runs, just as the parser drops empty ones.
  if (!richText) return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, color}};
  return ParseRichText(text, color);
}

std::string Text::plainText() const { return richText ? StripRichText(text) : text; }

}  // namespace engine
