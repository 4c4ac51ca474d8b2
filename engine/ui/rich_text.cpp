/*
 * Turns a tagged string into coloured runs in one left-to-right scan. A stack of colours tracks
 * the nesting: an opening tag pushes its colour, a closing tag pops it, and the text between tags
 * goes out in the colour on top. Stripping runs the same scan and joins the pieces, so the plain
 * text and the drawn runs agree on what counts as a tag.
 */
#include "engine/ui/rich_text.h"

#include <cctype>

namespace engine {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

// The colour names texts use, as the usual rich-text palette defines them.
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"green", {0, 128 / 255.f, 0, 1}},
    {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"maroon", {128 / 255.f, 0, 0, 1}},
    {"navy", {0, 0, 128 / 255.f, 1}},
    {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    {"orange", {1, 165 / 255.f, 0, 1}},
    {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

// Gives -1 for a character that is not a hex digit. The cast is needed because tolower is
// undefined for negative char values, which bytes of non-ASCII text can be.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// At text[pos] == '<': the length of a colour opening tag and its colour, or 0.
size_t MatchOpening(std::string_view text, size_t pos, Color& color) {
  std::string_view rest = text.substr(pos);
  if (!StartsWithIgnoreCase(rest, "<color=")) return 0;
  // The first '>' ends the tag, even inside quotes.
  size_t end = rest.find('>');
  if (end == std::string_view::npos) return 0;
  // "<color=" is 7 characters long. For "<color='red'>" end is 12, so the value is the 5
  // characters 'red' with their quotes, and the match length returned is 13.
  std::string_view value = rest.substr(7, end - 7);
  // The size check keeps a lone quote from matching itself as both ends, which would make size() -
  // 2 wrap around.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  std::optional<Color> parsed = ParseColorName(value);
  // An unknown colour is no match, so the caller keeps the whole tag as text.
  if (!parsed) return 0;
  color = *parsed;
  return end + 1;
}

constexpr std::string_view kClosing = "</color>";

// Keeps two rules for the list: no run is empty, and neighbouring runs differ in colour.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), color});
  }
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    std::string_view hex = name.substr(1);
    // Both accepted lengths are even, so hex[i + 1] below stays in range. With six digits alpha
    // keeps its default of 1.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.5.
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(name, named.name)) return named.color;
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom: closing tags pop only while more than one colour is left,
  // so back() is always valid.
  std::vector<Color> stack{baseColor};
  size_t runStart = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    Color opened;
    if (size_t length = MatchOpening(text, pos, opened)) {
      // Text before the tag must go out before the push, or it would take the new colour.
      Append(runs, text.substr(runStart, pos - runStart), stack.back());
      stack.push_back(opened);
      pos += length;
      runStart = pos;
    } else if (stack.size() > 1 && StartsWithIgnoreCase(text.substr(pos), kClosing)) {
      // A closing tag with nothing open is ordinary text.
      Append(runs, text.substr(runStart, pos - runStart), stack.back());
      stack.pop_back();
      pos += kClosing.size();
      runStart = pos;
    } else {
      // This '<' starts no tag. runStart stays put, so the character remains part of the pending
      // text.
      ++pos;
    }
  }
  // The tail after the last tag; a tag left open colours everything up to the end.
  Append(runs, text.substr(runStart), stack.back());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text)) plain += run.text;
  return plain;
}

}  // namespace engine
