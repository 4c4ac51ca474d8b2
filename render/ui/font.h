#pragma once

// The game's typeface (DejaVu Sans Bold, found through fontconfig, or the sans font it offers
// instead), rasterised with stb_truetype into atlases of a few pixel sizes; text of any size is drawn from the nearest atlas at or above it, so it stays crisp
// when scaled down and never needs an atlas per size.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/ui/font_lookup.h"

namespace render {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
  float advance = 0;
};

struct FontFace {
  float pixelSize = 0;
  float ascent = 0;    // pixels above the baseline
  float lineHeight = 0;
  unsigned texture = 0;
  std::vector<Glyph> glyphs;  // by Font::GlyphIndex
};

class Font {
public:
  // The atlas sizes, in pixels.
  static constexpr std::array<int, 7> kSizes = {14, 20, 28, 40, 56, 80, 112};

  // Null, with the reason in one line in `error`, when no font file can be read. `path` empty:
  // the first of the system's fonts that FindSansBoldFonts offers that reads.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  // The first of `candidates` that reads as a TrueType or OpenType font; null, with one line in
  // `error` naming the last one tried, when none does.
  static std::unique_ptr<Font> LoadFirst(const std::vector<FontFile>& candidates, std::string& error);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // The atlas text of `pixelSize` is drawn from (made on first use).
  const FontFace& FaceFor(float pixelSize);
  // Latin-1 and a few signs the game's texts use; anything else draws as "?".
  static size_t GlyphIndex(uint32_t codepoint);
  const std::string& path() const { return path_; }

private:
  Font() = default;
  void Bake(FontFace& face, int pixelSize);

  std::string path_;
  std::vector<uint8_t> file_;
  int index_ = 0;  // of the face in file_, which may be a collection
  std::array<FontFace, kSizes.size()> faces_{};
};

// The next codepoint of UTF-8 text at `i` (advanced past it); U+FFFD for a broken sequence.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace render
