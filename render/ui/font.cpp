/*
 * Turns a font file into glyph atlases on the GPU and text into glyph numbers. Loading tries
 * candidate files in order and keeps the bytes of the first that parses, because atlases are baked
 * from them later, when a size is first asked for. Every atlas stores its glyphs in the order
 * GlyphIndex defines, so one glyph number works at each size. NextCodepoint feeds that lookup from
 * UTF-8 text. Baking and destruction call OpenGL, so both need a current context.
 */
#include "render/ui/font.h"

#include <epoxy/gl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace render {

namespace {

constexpr uint32_t kFirst = 32, kLast = 255;
// Signs beyond Latin-1 that menus and messages use.
constexpr uint32_t kExtras[] = {0x2014, 0x2013, 0x2026, 0x2022, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0x221E};
constexpr size_t kLatinCount = kLast - kFirst + 1;
// 224 Latin slots, then the 11 extras: 235 glyphs. GlyphIndex and Bake both rely on this order.
constexpr size_t kGlyphCount = kLatinCount + std::size(kExtras);

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so the parser never gets an empty buffer.
  return !bytes.empty();
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  // A given path is the only candidate: the system's fonts are not tried when it fails.
  if (!path.empty()) return LoadFirst({{path, 0}}, error);
  const std::vector<FontFile> candidates = FindSansBoldFonts();
  if (candidates.empty()) {
    error = "font: fontconfig offers no DejaVu Sans nor any other sans font (install the DejaVu fonts, fonts-dejavu-core)";
    return nullptr;
  }
  return LoadFirst(candidates, error);
}

std::unique_ptr<Font> Font::LoadFirst(const std::vector<FontFile>& candidates, std::string& error) {
  if (candidates.empty()) {
    error = "font: no font file to read";
    return nullptr;
  }
  // One Font serves all attempts: each candidate's bytes replace those of the one before.
  std::unique_ptr<Font> font(new Font());
  for (const FontFile& candidate : candidates) {
    if (!ReadFile(candidate.path, font->file_)) {
      error = "font: cannot read " + candidate.path;
      continue;
    }
    const int offset = stbtt_GetFontOffsetForIndex(font->file_.data(), candidate.index);
    stbtt_fontinfo info;
    if (offset < 0 || stbtt_InitFont(&info, font->file_.data(), offset) == 0) {
      error = "font: " + candidate.path + " is not a TrueType or OpenType font";
      continue;
    }
    font->path_ = candidate.path;
    font->index_ = candidate.index;
    // Drops the complaint about an earlier candidate, now that a later one has worked.
    error.clear();
    return font;
  }
  return nullptr;
}

Font::~Font() {
  for (FontFace& face : faces_) {
    if (face.texture != 0) glDeleteTextures(1, &face.texture);
  }
}

// 'A' (65) gives 33, the en dash 0x2013 gives 224 + 1 = 225, and an unknown sign gives 31, the
// slot of '?'. Control characters such as newline also end up there, so callers handle them first.
size_t Font::GlyphIndex(uint32_t codepoint) {
  if (codepoint >= kFirst && codepoint <= kLast) return codepoint - kFirst;
  for (size_t i = 0; i < std::size(kExtras); ++i) {
    if (kExtras[i] == codepoint) return kLatinCount + i;
  }
  return '?' - kFirst;
}

const FontFace& Font::FaceFor(float pixelSize) {
  size_t pick = kSizes.size() - 1;
  for (size_t i = 0; i < kSizes.size(); ++i) {
    // The 5% slack lets an atlas be enlarged slightly: 21 px asks for 19.95 and takes the 20
    // atlas, 22 px asks for 20.9 and takes 28. Beyond the largest size the 112 atlas is stretched.
    if (static_cast<float>(kSizes[i]) >= pixelSize * 0.95f) {
      pick = i;
      break;
    }
  }
  FontFace& face = faces_[pick];
  if (face.texture == 0) Bake(face, kSizes[pick]);
  return face;
}

void Font::Bake(FontFace& face, int pixelSize) {
  std::vector<stbtt_packedchar> packed(kGlyphCount);
  // Both ranges write into one array, the extras straight after the Latin block, to match
  // GlyphIndex.
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = static_cast<float>(pixelSize);
  ranges[0].first_unicode_codepoint_in_range = kFirst;
  ranges[0].num_chars = static_cast<int>(kLatinCount);
  ranges[0].chardata_for_range = packed.data();
  int extras[std::size(kExtras)];
  for (size_t i = 0; i < std::size(kExtras); ++i) extras[i] = static_cast<int>(kExtras[i]);
  ranges[1].font_size = static_cast<float>(pixelSize);
  ranges[1].array_of_unicode_codepoints = extras;
  ranges[1].num_chars = static_cast<int>(std::size(kExtras));
  ranges[1].chardata_for_range = packed.data() + kLatinCount;

  // Grows the atlas until every glyph fits.
  const int width = pixelSize <= 40 ? 512 : 1024;
  std::vector<uint8_t> atlas;
  int height = 128;
  // Each try packs anew into a cleared bitmap of double the height; 4096 is the last height tried.
  for (;; height *= 2) {
    atlas.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph. Returning
    // here leaves the texture 0 and the glyphs empty, so FaceFor bakes again on the next request.
    if (stbtt_PackBegin(&pack, atlas.data(), width, height, 0, 1, nullptr) == 0) return;
    stbtt_PackSetOversampling(&pack, 1, 1);
    const int ok = stbtt_PackFontRanges(&pack, file_.data(), index_, ranges, 2);
    stbtt_PackEnd(&pack);
    if (ok != 0 || height >= 4096) break;
  }

  stbtt_fontinfo info;
  stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), index_));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  face.pixelSize = static_cast<float>(pixelSize);
  face.ascent = static_cast<float>(ascent) * scale;
  // Descent is negative below the baseline, so subtracting it adds to the height.
  face.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
  face.glyphs.resize(kGlyphCount);
  for (size_t i = 0; i < kGlyphCount; ++i) {
    // The pen restarts at zero for each glyph, which makes the quad relative to the pen on the
    // baseline.
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed.data(), width, height, static_cast<int>(i), &x, &y, &q, 0);
    face.glyphs[i] = {q.s0, q.t0, q.s1, q.t1, q.x0, q.y0, q.x1, q.y1, packed[i].xadvance};
  }

  glGenTextures(1, &face.texture);
  glBindTexture(GL_TEXTURE_2D, face.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage becomes alpha of white, so text shares the sprite shader with pictures.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
}

uint32_t NextCodepoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return lead;
  }
  // A sequence cut off by the end of the text gives up one byte only.
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: E2 80 94 starts with 2, becomes 0x80, then 0x2014.
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const uint8_t next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Stops at the offending byte, which the next call reads as a new lead.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace render
