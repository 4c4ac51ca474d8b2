/*
 * Tests the digest that stands for the state of the content folders, by building small folders on
 * disk and comparing their digests. Most checks change one thing in a copy and ask whether the
 * digest moves with it. Others layer a mod over a base folder, or name a folder that does not
 * exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/content_digest.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// For folders that must be readable: it also expects no problem text and a digest of 16
// characters, so a failed digest cannot pass as an ordinary value in a comparison.
std::string Digest(const std::vector<fs::path>& folders) {
  std::string problem;
  std::string digest = app::ContentDigest(folders, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(digest.size(), 16u);
  return digest;
}

// A small content folder: two files in folders, a guide and a recorded run.
void WriteContent(const fs::path& root, const std::string& large) {
  Write(root / "project.json", "{}");
  Write(root / "templates" / "enemies" / "imp.json", R"({"name": "Imp"})");
  Write(root / "sounds" / "long.json", large);
  Write(root / "README.md", "a guide");
  Write(root / "demos" / "run.txt", "frames");
}

TEST(ContentDigestTest, FollowsWhatTheGameReadsAndNothingElse) {
  testing_support::ScopedTempDir dir("uc-digest-");
  // Larger than one read, so a change at its very end shows the whole file is read.
  const std::string large(700 * 1024, 'x');
  WriteContent(dir.path / "a", large);
  const std::string digest = Digest({dir.path / "a"});
  EXPECT_EQ(Digest({fs::path((dir.path / "a").string() + "/")}), digest) << "a trailing slash names the same folder";

  struct Case {
    const char* change;
    const char* file;
    std::string text;
    bool changesDigest;
  };
  // Guides and recorded runs are left out by place, not by name alone: README.md at the root does
  // not count, while the same name inside templates does.
  const Case cases[] = {
      {"the guide reworded", "README.md", "another guide", false},
      {"a recorded run replaced", "demos/run.txt", "other frames", false},
      {"a byte of a template", "templates/enemies/imp.json", R"({"name": "Imq"})", true},
      {"the last byte of a large file", "sounds/long.json", large.substr(0, large.size() - 1) + "y", true},
      {"a guide inside a folder", "templates/README.md", "read me", true},
      {"a new empty file", "templates/empty.json", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // c refers into the array, so the pointer difference is its index and the folders run from
    // case-0 to case-5. Since unchanged content must match the digest of folder a, the root
    // folder's own name must not count.
    const fs::path root = dir.path / ("case-" + std::to_string(&c - cases));
    WriteContent(root, large);
    Write(root / c.file, c.text);
    EXPECT_EQ(Digest({root}) != digest, c.changesDigest);
  }

  // A file moved to another name is other content, even with the same bytes.
  const fs::path moved = dir.path / "moved";
  WriteContent(moved, large);
  fs::rename(moved / "templates" / "enemies" / "imp.json", moved / "templates" / "enemies" / "imp2.json");
  EXPECT_NE(Digest({moved}), digest);
}

TEST(ContentDigestTest, AModsFileStandsInForTheOneItReplaces) {
  testing_support::ScopedTempDir dir("uc-digest-");
  WriteContent(dir.path / "base", "long");
  Write(dir.path / "mod" / "templates" / "enemies" / "imp.json", R"({"name": "Modded"})");
  WriteContent(dir.path / "same", "long");
  Write(dir.path / "same" / "templates" / "enemies" / "imp.json", R"({"name": "Modded"})");
  // The later folder wins for a path both have, and the result must equal one folder already
  // holding the merged files.
  EXPECT_EQ(Digest({dir.path / "base", dir.path / "mod"}), Digest({dir.path / "same"}));
  EXPECT_NE(Digest({dir.path / "base", dir.path / "mod"}), Digest({dir.path / "base"}));
}

TEST(ContentDigestTest, AFolderThatCannotBeReadIsSaid) {
  testing_support::ScopedTempDir dir("uc-digest-");
  std::string problem;
  // Failure shows in two ways: an empty digest and a problem text that names the folder.
  EXPECT_EQ(app::ContentDigest({dir.path / "missing"}, problem), "");
  EXPECT_NE(problem.find("missing: cannot be read"), std::string::npos) << problem;
}

}  // namespace
