/*
 * Runs the built game and validator as child processes and checks, by exit code and printed text,
 * how mods are layered over the built-in content, reported, refused when broken or absent, and
 * tied to recorded demos. Each test gets its own temporary folder, which holds the game's data
 * folder and any mods written for the test. One test also opens the content library in this
 * process, because the colour a layer supplies can be read there directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render_data/material.h"
#include "game/register_game_types.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";
const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";
const std::string kSampleMod = UC_SOURCE_DIR "/examples/mods/bone_chapel";

class ModTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-mod-"); }
  void TearDown() override { fs::remove_all(dir); }
  ProcessResult Run(std::vector<std::string> args) {
    // Keeps mods/ and demos/ inside the test's own folder, so one test's files can't reach
    // another's game runs.
    args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  // A mod of one file.
  fs::path Mod(const std::string& name, const std::string& file, const std::string& text) {
    // This is beside the data folder, not in it, so a mod made here takes effect only when passed
    // with --mod or copied into data/mods.
    const fs::path root = dir / "mods" / name;
    fs::create_directories((root / file).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // child process looks for it.
    std::ofstream(root / file) << text;
    return root;
  }
  fs::path dir;
};

TEST_F(ModTest, TheSampleModAddsARoomThatASeededFloorUsesAndTheGameNamesIt) {
  const ProcessResult run = Run({"--autopilot", "--seed", "29", "--frames", "400", "--mod", kSampleMod});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // rfind from position 0 can match only at the very start, so this requires the line to be the
  // first output.
  EXPECT_EQ(run.out.rfind("undercroft: mods in use: bone_chapel (--mod)\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("enters BoneChapel"), std::string::npos) << run.out;
  // The same seed and frame count without the mod is the control: the mod is the only difference
  // between the runs.
  const ProcessResult plain = Run({"--autopilot", "--seed", "29", "--frames", "400"});
  EXPECT_EQ(plain.out.find("BoneChapel"), std::string::npos) << "the room is the mod's own";
  EXPECT_EQ(plain.out.find("mods in use"), std::string::npos);

  const ProcessResult check = RunProcess(kValidator, {"--mod", kSampleMod});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.out.find("content OK"), std::string::npos) << check.out;
}

// Later layers replace earlier ones file by file: the content, then the data folder's mods/ by
// name, then each --mod in order.
TEST_F(ModTest, LayersReplaceFilesInTheirStatedOrder) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  // Returns the blue channel of the imp's material, or -1 if it didn't load, which matches none of
  // the expected values.
  auto impColour = [](const std::vector<engine::ContentLibrary::Overlay>& overlays) {
    std::vector<engine::ContentError> errors;
    auto library = engine::ContentLibrary::Open(UC_CONTENT_DIR, errors, overlays);
    EXPECT_TRUE(library && errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
    auto material = library ? library->GetAsset<engine::Material>("enemies/imp_skin", errors) : nullptr;
    return material ? material->color.b : -1.0f;
  };
  // Each source has a different blue value (built-in 0.12, sample 0.62, red 0.3, green 0.7), so
  // the one number tells which layer won.
  const fs::path red = Mod("red", "materials/enemies/imp_skin.json", R"({"type": "Material", "color": [0.9, 0.1, 0.3]})");
  const fs::path green = Mod("green", "materials/enemies/imp_skin.json", R"({"type": "Material", "color": [0.1, 0.9, 0.7]})");
  EXPECT_FLOAT_EQ(impColour({}), 0.12f) << "the built-in imp";
  EXPECT_FLOAT_EQ(impColour({{kSampleMod, "bone_chapel"}}), 0.62f) << "the sample mod's blue imp";
  EXPECT_FLOAT_EQ(impColour({{red, "red"}, {green, "green"}}), 0.7f) << "the last layer wins";
  EXPECT_FLOAT_EQ(impColour({{green, "green"}, {red, "red"}}), 0.3f);

  // The data folder's mods/ come first, by name, and --mod after them.
  fs::create_directories(dir / "data" / "mods");
  // Copied in the reverse of name order; the list expected below has bone_chapel first all the
  // same.
  fs::copy(green, dir / "data" / "mods" / "green", fs::copy_options::recursive);
  fs::copy(kSampleMod, dir / "data" / "mods" / "bone_chapel", fs::copy_options::recursive);
  const ProcessResult run = Run({"--frames", "2", "--mod", red.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("mods in use: bone_chapel (mods/), green (mods/), red (--mod)"), std::string::npos) << run.out;
}

TEST_F(ModTest, ABrokenModsErrorsNameTheModAndAMissingOneIsRefused) {
  const fs::path broken = Mod("broken", "templates/enemies/imp.json", R"({"name": "Imp", "components": [{"type": "Impp"}]})");
  const ProcessResult check = RunProcess(kValidator, {"--mod", broken.string()});
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_NE(check.out.find("mod broken/templates/enemies/imp.json"), std::string::npos) << check.out;
  // The built-in content has an imp template at the same relative path, so the error must name the
  // mod's copy and not that one.
  EXPECT_EQ(check.out.find("content/templates/enemies/imp.json"), std::string::npos) << "the layer that has it";

  // For the same broken file the validator exits with 1 and reports on stdout, while the game
  // exits with 2 and reports on stderr.
  const ProcessResult game = Run({"--frames", "2", "--mod", broken.string()});
  EXPECT_EQ(game.exitCode, 2) << game.output;
  EXPECT_NE(game.err.find("mod broken/templates/enemies/imp.json"), std::string::npos) << game.err;

  for (const ProcessResult& missing : {Run({"--mod", (dir / "nowhere").string()}),
                                       RunProcess(kValidator, {"--mod", (dir / "nowhere").string()})}) {
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.err.find("no mod folder at " + (dir / "nowhere").string()), std::string::npos) << missing.err;
  }
}

TEST_F(ModTest, ADemoNamesItsModsAndReplaysOnlyWithThem) {
  const ProcessResult run = Run({"--autopilot", "--seed", "4", "--frames", "300", "--mod", kSampleMod});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  fs::path demo;
  // The folder is fresh and only one run has been made, so the last entry seen is that run's demo.
  // The ASSERT above matters: iterating a folder that doesn't exist would throw.
  for (const auto& entry : fs::directory_iterator(dir / "data" / "demos")) demo = entry.path();
  std::ifstream in(demo);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The newlines on both sides make this match a whole line, not part of a longer name.
  EXPECT_NE(text.find("\n# mod bone_chapel\n"), std::string::npos) << text.substr(0, 400);

  const ProcessResult with = Run({"--play-demo", demo.string(), "--mod", kSampleMod});
  EXPECT_EQ(with.exitCode, 0) << with.output;
  EXPECT_NE(with.out.find("to the recorded state hash"), std::string::npos) << with.out;
  const ProcessResult without = Run({"--play-demo", demo.string()});
  EXPECT_EQ(without.exitCode, 2) << without.output;
  EXPECT_NE(without.err.find("was recorded with the mods bone_chapel, this run has no mods"), std::string::npos)
      << without.err;
}

}  // namespace
