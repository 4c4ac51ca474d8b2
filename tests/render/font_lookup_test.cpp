/*
 * Checks that font files are found through fontconfig and that loading takes the first candidate
 * that reads. FontFolder writes a throwaway configuration whose one font directory is its own, so
 * a test decides what FindSansBoldFonts can see when given that path; called without a path it
 * searches the system's set-up. SystemFont supplies real files to copy in or load, so results
 * depend on the installed fonts: two tests need DejaVu Sans Bold, and one skips itself without the
 * Mono Bold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/run_process.h"
#include "render/ui/font.h"
#include "render/ui/font_lookup.h"

namespace {

namespace fs = std::filesystem;

// A fontconfig set-up of its own that offers only the fonts copied into its folder.
class FontFolder {
public:
  // The cache folder lies under the same root, so it goes away with the rest. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before fontconfig
  // reads it.
  FontFolder() : root_(testing_support::FreshTempDir("undercroft-fonts-")) {
    fs::create_directories(root_ / "fonts");
    std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                            << "<fontconfig><dir>" << (root_ / "fonts").string() << "</dir><cachedir>"
                            << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
  }
  ~FontFolder() {
    std::error_code ec;
    // Failure is reported through ec instead of being thrown, since an exception leaving a
    // destructor would end the test program.
    fs::remove_all(root_, ec);
  }
  fs::path config() const { return root_ / "fonts.conf"; }
  fs::path Add(const fs::path& font) const {
    const fs::path copy = root_ / "fonts" / font.filename();
    // copy_file throws when it fails or when the name is already taken, so a returned path names a
    // file that is in place.
    fs::copy_file(font, copy);
    return copy;
  }
  fs::path AddText(const std::string& name, const std::string& text) const {
    const fs::path file = root_ / "fonts" / name;
    std::ofstream(file) << text;
    return file;
  }

private:
  fs::path root_;
};

// The system's font file of that name among what fontconfig offers; empty when it has none.
fs::path SystemFont(const std::string& fileName) {
  for (const render::FontFile& font : render::FindSansBoldFonts()) {
    if (fs::path(font.path).filename() == fileName) return font.path;
  }
  return {};
}

TEST(FontLookupTest, TheSystemOffersDejaVuSansBoldFirst) {
  const std::vector<render::FontFile> fonts = render::FindSansBoldFonts();
  ASSERT_FALSE(fonts.empty()) << "fontconfig offers no font at all";
  EXPECT_EQ(fs::path(fonts.front().path).filename(), "DejaVuSans-Bold.ttf")
      << "the game's typeface comes first where it is installed (fonts-dejavu-core)";
  std::string error;
  const auto font = render::Font::Load("", error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_EQ(font->path(), fonts.front().path);
}

TEST(FontLookupTest, WithoutDejaVuSansAnotherFontIsOffered) {
  const fs::path mono = SystemFont("DejaVuSansMono-Bold.ttf");
  if (mono.empty()) GTEST_SKIP() << "no DejaVu Sans Mono Bold to stand in for another family";
  FontFolder folder;
  const fs::path copy = folder.Add(mono);
  const std::vector<render::FontFile> fonts = render::FindSansBoldFonts(folder.config().string());
  // One font was copied in, so a second result would mean that system fonts leak into the folder's
  // set-up.
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts.front().path, copy.string());
}

TEST(FontLookupTest, NoFontsAndUnreadableConfigurationsOfferNothing) {
  FontFolder folder;
  folder.AddText("notes.txt", "not a font");
  EXPECT_TRUE(render::FindSansBoldFonts(folder.config().string()).empty()) << "a folder without fonts";
  EXPECT_TRUE(render::FindSansBoldFonts((folder.config().parent_path() / "missing.conf").string()).empty())
      << "a configuration file that does not exist";
}

TEST(FontLookupTest, TheFirstCandidateThatReadsIsLoaded) {
  const fs::path good = SystemFont("DejaVuSans-Bold.ttf");
  ASSERT_FALSE(good.empty());
  FontFolder folder;
  const fs::path garbage = folder.AddText("broken.ttf", "this is no TrueType font at all, only text");
  const fs::path missing = folder.config().parent_path() / "fonts" / "absent.ttf";

  std::string error;
  // Two candidates fail before the good one, yet error must come back empty: passing over a
  // candidate is no failure.
  const auto font = render::Font::LoadFirst({{missing.string(), 0}, {garbage.string(), 0}, {good.string(), 0}}, error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_EQ(font->path(), good.string());
  EXPECT_EQ(error, "");

  struct Case {
    const char* name;
    std::vector<render::FontFile> candidates;
    std::string mentions;
  };
  const Case failures[] = {
      {"nothing to try", {}, "no font file"},
      {"a missing file", {{missing.string(), 0}}, "cannot read " + missing.string()},
      {"a file that is no font, tried last", {{missing.string(), 0}, {garbage.string(), 0}}, garbage.string()},
  };
  for (const Case& c : failures) {
    // Emptied so that the message of the case before cannot satisfy this one's search.
    error.clear();
    EXPECT_EQ(render::Font::LoadFirst(c.candidates, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": the reason is one line";
  }
}

}  // namespace
