#include "render/ui/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace render {

namespace {

struct ConfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetRelease {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// A configuration of its own from one file, with its fonts scanned; null when it cannot be read.
std::unique_ptr<FcConfig, ConfigRelease> LoadConfig(const std::string& file) {
  std::unique_ptr<FcConfig, ConfigRelease> config(FcConfigCreate());
  if (!config) return nullptr;
  if (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) return nullptr;
  if (!FcConfigBuildFonts(config.get())) return nullptr;
  return config;
}

}  // namespace

std::vector<FontFile> FindSansBoldFonts(const std::string& configFile) {
  // A configuration of our own, released when the lookup is done: the library's global one would
  // stay allocated until the process ends.
  std::unique_ptr<FcConfig, ConfigRelease> own(configFile.empty() ? FcInitLoadConfigAndFonts() : LoadConfig(configFile).release());
  if (!own) return {};
  FcConfig* config = own.get();

  // DejaVu Sans first; "sans-serif" lets fontconfig's own aliases rank the sans fonts after it.
  std::unique_ptr<FcPattern, PatternRelease> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans,sans-serif:bold:scalable=true")));
  if (!pattern) return {};
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetRelease> sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return {};

  std::vector<FontFile> fonts;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcBool scalable = FcFalse;
    FcChar8* file = nullptr;
    int index = 0;
    // Bitmap fonts cannot be drawn at every size the game needs.
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    fonts.push_back({reinterpret_cast<const char*>(file), index});
  }
  return fonts;
}

}  // namespace render
