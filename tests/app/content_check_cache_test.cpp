/*
 * Tests how a passed content check is remembered between starts, at three levels. The first tests
 * write and read the cache file directly, with matching keys, other keys and damaged text. The
 * next one opens content libraries in this process and uses the number of loaded templates to tell
 * a real check from a remembered one. The last starts the game again and again on one content copy
 * and one data folder, so each run meets the cache its predecessors left, and the order of its
 * steps matters.
 */
#include "app/content_check_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/content_digest.h"
#include "app/game_start.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first and replaces a file that is already there. Binary mode keeps
// bytes such as NUL and line breaks exactly as given.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(ContentCheckCache, APassedCheckIsReadBackOnlyUnderItsOwnKey) {
  testing_support::ScopedTempDir dir("uc-check-cache-");
  const fs::path file = app::ContentCheckCacheFile(dir.path / "data");
  EXPECT_EQ(file, dir.path / "data" / "cache" / "content-check");
  EXPECT_TRUE(app::ContentCheckCacheFile("").empty()) << "no data folder, nothing remembered";
  // Warnings keep their backslashes and line breaks through the file.
  const std::vector<std::string> warnings = {"content/scenes/floor.json: Rooms: a room \\ with\ntwo lines", "second"};
  std::string error;
  ASSERT_TRUE(app::RememberPassedCheck(file, "version 1 digest abc", warnings, error)) << error;
  // The result is either no value or the list of warnings, so a check that passed without warnings
  // can still be told from a check that was not found.
  EXPECT_EQ(app::ReadPassedCheck(file, "version 1 digest abc"), warnings);
  EXPECT_FALSE(app::ReadPassedCheck(file, "version 1 digest abd")) << "other content";
  EXPECT_FALSE(app::ReadPassedCheck(file, "version 2 digest abc")) << "another program";
  EXPECT_FALSE(app::ReadPassedCheck(file, "")) << "an empty key is never remembered";
  EXPECT_FALSE(app::ReadPassedCheck(dir.path / "missing", "version 1 digest abc"));
}

TEST(ContentCheckCache, ADamagedOrForeignFileIsIgnored) {
  testing_support::ScopedTempDir dir("uc-check-cache-");
  const std::string key = "version 1 digest abc";
  // The smallest whole file with a warning: header, key, one warning and the closing line. The
  // cases below each depart from this shape while most keep the right key, so the key alone must
  // not be enough.
  const std::string good = "undercroft content check 1\nkey " + key + "\nwarning one\npassed\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // The binary row gives its length, 12, because the text starts with a NUL and would otherwise
  // become an empty string, the same as the first row. Taking 7 characters off the good text
  // removes exactly "passed" and its newline. The large row holds 2 << 20, or 2097152, filler
  // bytes.
  const Case cases[] = {
      {"empty", ""},
      {"binary bytes", std::string("\x00\xff\x13\x7f garbage", 12)},
      {"another program's file", "[settings]\nkey " + key + "\npassed\n"},
      {"another format version", "undercroft content check 9\nkey " + key + "\npassed\n"},
      {"cut short before its end", good.substr(0, good.size() - 7)},
      {"something after its end", good + "warning late\n"},
      {"an unknown line", "undercroft content check 1\nkey " + key + "\nerror one\npassed\n"},
      {"a broken escape", "undercroft content check 1\nkey " + key + "\nwarning bad \\q\npassed\n"},
      {"an escape at the line's end", "undercroft content check 1\nkey " + key + "\nwarning bad \\\npassed\n"},
      {"larger than any check writes", "undercroft content check 1\nkey " + key + "\n" + std::string(2 << 20, 'x') + "\npassed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path / "content-check";
    WriteFile(file, c.text);
    EXPECT_FALSE(app::ReadPassedCheck(file, key));
  }
  // A folder where the file should be is no file either.
  fs::create_directories(dir.path / "folder");
  EXPECT_FALSE(app::ReadPassedCheck(dir.path / "folder", key));
  WriteFile(dir.path / "good", good);
  // Proves that the refusals above come from the damage: the same key and header are accepted when
  // the file is whole, and the warning comes back without its leading word.
  EXPECT_EQ(app::ReadPassedCheck(dir.path / "good", key), std::vector<std::string>{"one"}) << "the same file, whole";
}

// What the check of a start loads is left loaded: a remembered start loads no template at all.
TEST(ContentCheckCache, AStartOnRememberedContentSkipsTheCheck) {
  // The types go into the process-wide registry before a library is opened, so that the component
  // types named by the content are known when it is checked.
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  testing_support::ScopedTempDir dir("uc-check-cache-");
  const fs::path file = app::ContentCheckCacheFile(dir.path);
  app::RunContent content;
  content.dir = UC_CONTENT_DIR;
  std::string problem;
  // The key is built from the content description and the digest of its folders. A digest that
  // cannot be made leaves its reason in problem, which the assertion below prints.
  const std::string key = app::ContentCheckKey(content, app::ContentDigest(content.folders(), problem));
  ASSERT_FALSE(key.empty()) << problem;

  std::vector<engine::ContentError> errors;
  auto first = engine::ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_TRUE(first && errors.empty());
  // Checking and remembering are separate calls. This one only returns the outcome; the cache file
  // appears when that outcome is handed to RememberStartCheck.
  const app::StartCheck checked = app::CheckContentAtStart(*first, file, key);
  // The message is evaluated only when the expectation fails, so front() is not reached while the
  // list is empty.
  EXPECT_TRUE(checked.errors.empty()) << checked.errors.front().ToString();
  EXPECT_FALSE(checked.remembered);
  EXPECT_GT(first->counts().templates, 0u) << "the whole check loads every template";
  EXPECT_FALSE(fs::exists(file)) << "remembered only once the game has started on it";
  app::RememberStartCheck(checked);
  ASSERT_TRUE(fs::exists(file)) << "a passed check is remembered";

  // A fresh library is needed here: the first one still holds the templates its check loaded, and
  // its count could not show that this start loaded none.
  auto second = engine::ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_TRUE(second && errors.empty());
  const app::StartCheck remembered = app::CheckContentAtStart(*second, file, key);
  EXPECT_TRUE(remembered.remembered);
  EXPECT_TRUE(remembered.errors.empty());
  EXPECT_EQ(remembered.warnings, checked.warnings) << "the warnings are said as the check said them";
  EXPECT_EQ(second->counts().templates, 0u) << "nothing was checked";
  // The time is taken before the second call to RememberStartCheck, so an unchanged time shows
  // that an outcome read from the cache does not cause a write.
  const auto written = fs::last_write_time(file);
  app::RememberStartCheck(remembered);
  EXPECT_EQ(fs::last_write_time(file), written) << "a remembered check is not written again";

  // Without a cache file (no data folder) every start checks.
  auto third = engine::ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_TRUE(third && errors.empty());
  // The key is still the remembered one, so the empty path alone must be what makes this start
  // check the content.
  EXPECT_FALSE(app::CheckContentAtStart(*third, "", key).remembered);
  EXPECT_GT(third->counts().templates, 0u);
}

// The game on a copy of the content: an unchanged folder starts on its remembered check, a changed
// one is checked again and its error stops the game as before, and a damaged cache is checked over.
TEST(ContentCheckCache, TheGameChecksChangedContentAgainAndRefusesItsErrors) {
  testing_support::ScopedTempDir dir("uc-check-cache-");
  const fs::path content = dir.path / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path data = dir.path / "data";
  const fs::path cacheFile = data / "cache" / "content-check";
  // Content folder, data folder and seed are the same for each run, so the cache carries over and
  // the state hashes can be compared. Extra arguments go at the end.
  auto run = [&](std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--frames", "2", "--seed", "4", "--content", content.string(),
                                     "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(UC_BINARY_DIR "/app/undercroft", args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  };
  const ProcessResult first = run();
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string remembered = ReadFile(cacheFile);
  ASSERT_NE(remembered.find("undercroft content check 1\nkey "), std::string::npos) << remembered;
  // Takes everything from the hash to the end of stdout. If the hash is not there, substr throws
  // and the test fails instead of comparing two empty texts.
  const auto stateHash = [](const ProcessResult& r) { return r.out.substr(r.out.find("state hash: ")); };

  const ProcessResult again = run();
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.err, first.err) << "a remembered start says what a checked one says";
  EXPECT_EQ(stateHash(again), stateHash(first)) << "and plays the same";

  // A template nothing in the first frames loads: only the whole check finds its error.
  const fs::path broken = content / "templates" / "zz_unused.json";
  // The new file changes the digest, so the key stored by the first run no longer fits and the
  // whole check has to run.
  WriteFile(broken, R"({"components": [{"type": "ParticleSystem", "burstCount": 2147483647}]})");
  const ProcessResult changed = run();
  EXPECT_EQ(changed.exitCode, 2) << changed.output;
  EXPECT_NE(changed.err.find("content/templates/zz_unused.json: zz_unused/ParticleSystem.burstCount: expected an integer from 0 to 10000"),
            std::string::npos)
      << changed.err;
  EXPECT_NE(changed.err.find("has 1 error; the game does not start on broken content"), std::string::npos) << changed.err;
  EXPECT_EQ(changed.out.find("ran 2 frames"), std::string::npos) << changed.out;
  // The refused start must also leave the older entry as it was; the restored content below relies
  // on it.
  EXPECT_EQ(ReadFile(cacheFile), remembered) << "broken content is never remembered";
  const ProcessResult stillBroken = run();
  EXPECT_EQ(stillBroken.exitCode, 2) << "and is refused on every start";

  // The same error brought in by a mod is found too: the mods in use are part of what is checked.
  fs::remove(broken);
  const fs::path mod = dir.path / "broken_mod";
  WriteFile(mod / "templates" / "zz_unused.json", R"({"components": [{"type": "ParticleSystem", "burstCount": 2147483647}]})");
  // The cache still holds a pass for the base content alone. The mod must therefore alter the key,
  // or this start would be taken as already checked.
  const ProcessResult withMod = run({"--mod", mod.string()});
  EXPECT_EQ(withMod.exitCode, 2) << withMod.output;
  EXPECT_NE(withMod.err.find("burstCount"), std::string::npos) << withMod.err;

  // Back to the first content: remembered again, without a new check being written.
  const ProcessResult restored = run();
  EXPECT_EQ(restored.exitCode, 0) << restored.output;
  EXPECT_EQ(ReadFile(cacheFile), remembered);

  // A damaged cache file is ignored without a crash, and the check that passes replaces it.
  WriteFile(cacheFile, std::string("\x00\x01 not a check \xff", 16));
  const ProcessResult damaged = run();
  EXPECT_EQ(damaged.exitCode, 0) << damaged.output;
  EXPECT_EQ(stateHash(damaged), stateHash(first));
  // The rewritten file equals the first one byte for byte, so the same content and warnings must
  // give the same cache text.
  EXPECT_EQ(ReadFile(cacheFile), remembered);
}

}  // namespace
