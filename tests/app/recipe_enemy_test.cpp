#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "run_process.h"

// content/README.md's recipe "Add an enemy kind", followed as written on a copy of the shipped
// content: its example kind goes in, the validator takes it, and the game's waves clone it into a
// floor where the autopilot fights and kills it.

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";
const std::string kGame = UC_BINARY_DIR "/app/undercroft";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The first JSON block after the recipe's heading, or "" when the README has none.
std::string RecipeExample(const std::string& readme) {
  const size_t heading = readme.find("### Add an enemy kind");
  if (heading == std::string::npos) return "";
  const size_t open = readme.find("```json\n", heading);
  const size_t next = readme.find("\n## ", heading);
  if (open == std::string::npos || (next != std::string::npos && open > next)) return "";
  const size_t start = open + 8;
  const size_t close = readme.find("```", start);
  return close == std::string::npos ? "" : readme.substr(start, close - start);
}

// Step 5 of the recipe: the kind joins the rooms' waves beside the ghoul. It is weighted heavily
// so that the first fights of the seeded floor the test plays surely meet it. Returns the lists it joined.
int AddToTheWaves(const fs::path& content, const std::string& templateName) {
  const std::regex ghoul(R"(\{"enemy": \{"template": "enemies/ghoul"\}, "weight": \d+\})");
  const std::string entry = R"({"enemy": {"template": ")" + templateName + R"("}, "weight": 12}, )";
  int joined = 0;
  for (const fs::directory_entry& room : fs::directory_iterator(content / "templates/rooms")) {
    const std::string text = ReadFile(room.path());
    const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), ghoul), std::sregex_iterator());
    if (found == 0) continue;
    joined += static_cast<int>(found);
    WriteFile(room.path(), std::regex_replace(text, ghoul, entry + "$&"));
  }
  return joined;
}

// How many of `kind` the run summary's kill line counts ("... enemies killed 26: Wisp 14, Ghoul 5");
// -1 when there is no kill line.
int KillsOf(const std::string& out, const std::string& kind) {
  const std::string marker = "run summary: enemies killed ";
  const size_t line = out.find(marker);
  if (line == std::string::npos) return -1;
  const size_t end = out.find('\n', line);
  const std::string kills = out.substr(line, end == std::string::npos ? std::string::npos : end - line);
  for (const char* before : {": ", ", "}) {
    const size_t at = kills.find(before + kind + " ");
    if (at != std::string::npos) return std::atoi(kills.c_str() + at + std::string(before).size() + kind.size() + 1);
  }
  return 0;
}

class RecipeEnemyTest : public ::testing::Test {
protected:
  void SetUp() override {
    base = FreshTempDir("uc_recipe_enemy_");
    ASSERT_FALSE(base.empty());
    content = base / "content";
    fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
    example = RecipeExample(ReadFile(content / "README.md"));
    ASSERT_NE(example.find(R"("template": "enemies/armed_enemy_base")"), std::string::npos)
        << "the recipe shows a kind built on the base:\n" << example;
  }
  void TearDown() override { fs::remove_all(base); }

  ProcessResult Validate() { return RunProcess(kValidator, {"--content", content.string()}); }

  fs::path base;
  fs::path content;
  std::string example;
};

TEST_F(RecipeEnemyTest, TheRecipesKindLoadsThroughItsBasesAndFightsInAFloor) {
  WriteFile(content / "templates/enemies/wisp.json", example);
  ASSERT_GT(AddToTheWaves(content, "enemies/wisp"), 0) << "the rooms' waves name the ghoul";

  const ProcessResult check = Validate();
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.out.find("content OK"), std::string::npos) << check.output;

  // The first rooms' fights of the seeded floor are enough: twenty seconds of play.
  const ProcessResult run = RunProcess(kGame, {"--headless", "--autopilot", "2", "--seed", "1", "--frames", "1200",
                                               "--content", content.string(), "--data-dir", (base / "data").string()},
                                       {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GT(KillsOf(run.out, "Wisp"), 0) << "the waves cloned the new kind and the bot killed it\n" << run.out;
}

// Slips a content author may make while following the recipe, each named with its file, the
// object and the nearest right name.
TEST_F(RecipeEnemyTest, SlipsInTheNewKindAreNamedWithTheNearestRightName) {
  struct Slip {
    const char* what;
    const char* from;
    const char* to;
    const char* said;
  };
  const Slip slips[] = {
      {"a misspelt base", R"("template": "enemies/armed_enemy_base")", R"("template": "enemies/armed_enemy_bsae")",
       "content/templates/enemies/wisp.json: Wisp: template \"enemies/armed_enemy_bsae\" not found (looked for "
       "content/templates/enemies/armed_enemy_bsae.json) (did you mean \"enemies/armed_enemy_base\"?)"},
      {"an override of a part the base lacks", R"("Feet": {)", R"("Feat": {)",
       "content/templates/enemies/wisp.json: Wisp: no object at path \"Feat\" below the placed \"Wisp\" (did you mean "
       "\"Feet\"?)"},
      {"a part the controller's clips move", R"({"name": "LegL")", R"({"name": "LegLeft")",
       "no part \"Body/LegL\" under the object playing the clip (played by \"Wisp\" of "
       "content/templates/enemies/wisp.json)"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.what);
    std::string kind = example;
    const size_t at = kind.find(slip.from);
    ASSERT_NE(at, std::string::npos) << slip.from;
    kind.replace(at, std::string(slip.from).size(), slip.to);
    WriteFile(content / "templates/enemies/wisp.json", kind);
    const ProcessResult check = Validate();
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.out.find(slip.said), std::string::npos) << check.output;
  }
}

}  // namespace
