/*
 * Runs the undercroft-validate program through the shell and checks its exit status and printed
 * text. Validate does the launching and returns both to the tests. Tests of broken content copy
 * the repository's content to a temporary folder, add one probe file and validate the copy, so the
 * real content is never changed. The rest check what the program says about the content types: its
 * listing, the tables in the content README and the JSON schemas it writes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kValidator = fs::path(UC_BINARY_DIR) / "app" / "undercroft-validate";

struct ValidatorRun {
  // Stays -1 when the program could not be started or did not exit normally, so it cannot be
  // mistaken for one of the exit statuses the tests expect.
  int status = -1;
  std::string output;  // stdout and stderr together
};

ValidatorRun Validate(const std::string& arguments) {
  ValidatorRun run;
  // The arguments go to the shell as they are, so callers put their own quotes around paths. The
  // redirection merges stderr into the pipe, since popen captures stdout only.
  std::string command = std::string("'") + kValidator.string() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads until the end of the output before pclose. Closing earlier could cut the program off
  // while it is still writing.
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  // pclose returns a wait status, not the exit code, so the code has to be extracted, and only
  // after a normal exit.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ValidateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so an unbuilt validator gives
    // this one message instead of a string of confusing ones.
    ASSERT_TRUE(fs::exists(kValidator)) << "build the undercroft-validate target first: " << kValidator;
  }
};

TEST_F(ValidateTest, RepositoryContentPasses) {
  ValidatorRun run = Validate("--content '" UC_CONTENT_DIR "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("content OK: "), std::string::npos) << run.output;
}

TEST_F(ValidateTest, BrokenCopiesFailNamingFileAndField) {
  struct Case {
    const char* what;
    const char* file;  // added to the copy, under content/
    const char* text;
    const char* expected;  // a line of the output
  };
  const Case cases[] = {
      {"bad JSON", "templates/zz_probe.json", "{\n  \"name\": ,\n}", "content/templates/zz_probe.json:2: JSON syntax error: "},
      {"unknown field", "templates/zz_probe.json", R"({"components": [{"type": "Rotate", "RotationFactr": 1}]})",
       R"(content/templates/zz_probe.json: zz_probe/Rotate: unknown field "RotationFactr" (did you mean "RotationFactor"?))"},
      {"wrong type", "templates/zz_probe.json", R"({"components": [{"type": "Rotate", "RotationFactor": "fast"}]})",
       R"(content/templates/zz_probe.json: zz_probe/Rotate.RotationFactor: expected a number, got "fast")"},
      {"missing object", "templates/zz_probe.json", R"({"components": [{"type": "Rotate", "Target": "Nowhere"}]})",
       R"(content/templates/zz_probe.json: zz_probe/Rotate.Target: no object at path "Nowhere")"},
      {"an asset's own check", "sounds/zz_probe.json",
       R"({"type": "AudioClip", "sampleRate": 8000, "layers": [{"wave": "Sine", "frequency": 5000, "duration": 0.1}]})",
       "content/sounds/zz_probe.json: layers[0].frequency: expected 1 to 4000 Hz, got 5000"},
      {"a number outside its range", "templates/zz_probe.json",
       R"({"components": [{"type": "ParticleSystem", "maxParticles": 2147483647}]})",
       "content/templates/zz_probe.json: zz_probe/ParticleSystem.maxParticles: expected an integer from 0 to 10000, got 2147483647"},
      {"a pickup list naming a missing template", "data/zz_probe.json",
       R"({"type": "SpawnablePickups", "orbPickup": {"template": "pickups/orb"}, "armorPikup": {"template": "pickups/armor"},)"
       R"( "healthPickup": {"template": "pickups/small_health"}, "smallAmmoPickup": {"template": "pickups/small_ammo"},)"
       R"( "bigAmmoPickup": {"template": "pickups/big_ammo"}, "weapons": [{"template": "pickups/weapon_pistol"}],)"
       R"( "runes": [{"template": "pickups/rune_one_upp"}], "powerups": [{"template": "pickups/powerup_speed"}]})",
       R"(content/data/zz_probe.json: runes[0]: template "pickups/rune_one_upp" not found)"},
      {"a drop chance above 1", "templates/zz_probe.json", R"({"components": [{"type": "RandomSpawn", "orbSpawnChance": 1.5}]})",
       "content/templates/zz_probe.json: zz_probe/RandomSpawn.orbSpawnChance: expected a number from 0 to 1, got 1.5"},
  };
  const fs::path base = testing_support::FreshTempDir("uc_validate_");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a fresh copy for each case. The probes go to different folders, so one left over
    // from an earlier case would raise the count above 1.
    fs::remove_all(base);
    fs::create_directories(base);
    fs::copy(UC_CONTENT_DIR, base / "content", fs::copy_options::recursive);
    // Makes sure the probe's folder exists, since opening an output stream does not create
    // folders.
    fs::create_directories((base / "content" / c.file).parent_path());
    // The stream is a temporary and closes at the semicolon, so the validator reads the complete
    // file.
    std::ofstream(base / "content" / c.file) << c.text;

    ValidatorRun run = Validate("--content '" + (base / "content").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    // The space after the 1 keeps this from matching a count such as 11.
    EXPECT_NE(run.output.find("content has 1 error"), std::string::npos) << run.output;
  }
  fs::remove_all(base);
}

TEST_F(ValidateTest, TypesListsWhatContentMayWrite) {
  ValidatorRun run = Validate("--types");
  EXPECT_EQ(run.status, 0) << run.output;
  // Matched as one block, so the order of the fields counts, and an extra field between them would
  // fail the test.
  EXPECT_NE(run.output.find("Rotate\n  enabled: bool\n  Target: reference to Transform\n  RotationFactor: float, from -36000 to 36000\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("  currentTime:"), std::string::npos) << "run-time state is not listed";
}

TEST_F(ValidateTest, TheContentReadmeTypeTablesAreUpToDate) {
  ValidatorRun run = Validate("--types --markdown");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(fs::path(UC_CONTENT_DIR) / "README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first line of the generated text serves as a marker. Looking for it on its own separates a
  // README that lost its tables from one whose tables are merely stale.
  const std::string begin = run.output.substr(0, run.output.find('\n'));
  ASSERT_NE(readme.find(begin), std::string::npos) << "content/README.md lost the line that opens its generated tables";
  // The whole output must appear in the README as one unbroken piece, so a change in a single
  // default or range is enough to fail.
  EXPECT_NE(readme.find(run.output), std::string::npos)
      << "content/README.md's type tables are out of date with the types' declarations. Regenerate them:\n"
         "  build/sanitize/app/undercroft-validate --update-readme content/README.md";
}

TEST_F(ValidateTest, OneTypeShowsItsDefaultsRangesAndEnumerationValues) {
  ValidatorRun light = Validate("--types Light");
  EXPECT_EQ(light.status, 0) << light.output;
  EXPECT_NE(light.output.find("Light (component of the engine)"), std::string::npos) << light.output;
  EXPECT_NE(light.output.find("  lightType: LightType, default \"Point\", one of Directional (0) Point (1) Spot (2)"),
            std::string::npos)
      << light.output;
  EXPECT_NE(light.output.find("  intensity: float"), std::string::npos) << light.output;
  // Also covers the form with an equals sign; the calls around it pass the name as a separate
  // argument.
  ValidatorRun button = Validate("--types=TouchButton");
  EXPECT_NE(button.output.find("  fadeTime: float, from 0 to 10, default 0.15"), std::string::npos) << button.output;
  ValidatorRun record = Validate("--types ToneLayer");
  EXPECT_NE(record.output.find("ToneLayer (record)"), std::string::npos) << record.output;
  EXPECT_NE(record.output.find("  frequency: float"), std::string::npos) << record.output;
  ValidatorRun unknown = Validate("--types Lihgt");
  // A wrong argument exits with 2, while errors found in content exit with 1.
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("no type named \"Lihgt\" (did you mean \"Light\"?)"), std::string::npos) << unknown.output;
}

TEST_F(ValidateTest, AWrongTemplateOrAssetNameGetsTheNearestOne) {
  const fs::path base = testing_support::FreshTempDir("uc_validate_names_");
  fs::copy(UC_CONTENT_DIR, base / "content", fs::copy_options::recursive);
  // Two misspellings in one probe, a template and a material, so both kinds of name lookup have to
  // offer a suggestion.
  std::ofstream(base / "content" / "templates" / "zz_probe.json")
      << R"({"children": [{"template": "props/brazer"}], "components": [{"type": "MeshRenderer", "material": "ston"}]})";
  ValidatorRun run = Validate("--content '" + (base / "content").string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("template \"props/brazer\" not found (looked for content/templates/props/brazer.json) "
                            "(did you mean \"props/brazier\"?)"),
            std::string::npos)
      << run.output;
  // Checks only the suggestion, leaving the rest of the wording for the material free.
  EXPECT_NE(run.output.find("(did you mean \"stone\"?)"), std::string::npos) << run.output;
  fs::remove_all(base);
}

TEST_F(ValidateTest, SchemasRefuseUnknownFieldsAndCarryTheDeclaredRanges) {
  const fs::path base = testing_support::FreshTempDir("uc_schema_");
  // The test does not create this folder; the validator has to do so.
  const fs::path dir = base / "schemas";
  ValidatorRun run = Validate("--schema '" + dir.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  // Gives a discarded value for a missing or malformed file instead of throwing, so the loop below
  // can report the schema by name.
  auto load = [&](const char* name) {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in, nullptr, false);
  };
  for (const char* name : {"scene.schema.json", "template.schema.json", "asset.schema.json", "project.schema.json"}) {
    EXPECT_FALSE(load(name).is_discarded()) << name;
  }
  const nlohmann::json scene = load("scene.schema.json");
  EXPECT_EQ(scene["additionalProperties"], false);
  const nlohmann::json* touchButton = nullptr;
  // Components are told apart by the constant their "type" property must equal. The pointer found
  // here refers into scene, which has to stay alive for the checks that follow.
  for (const auto& choice : scene["$defs"]["component"]["oneOf"]) {
    if (choice["properties"]["type"]["const"] == "TouchButton") touchButton = &choice;
  }
  ASSERT_NE(touchButton, nullptr);
  EXPECT_EQ((*touchButton)["additionalProperties"], false) << "unknown fields are refused";
  EXPECT_EQ((*touchButton)["properties"]["fadeTime"]["type"], "number");
  // The same 0 to 10 that the --types listing shows for this field.
  EXPECT_EQ((*touchButton)["properties"]["fadeTime"]["minimum"], 0);
  EXPECT_EQ((*touchButton)["properties"]["fadeTime"]["maximum"], 10);
  EXPECT_FALSE((*touchButton)["properties"].contains("finger")) << "run-time state is no content field";
  EXPECT_EQ(scene["$defs"]["object"]["additionalProperties"], false);
  // Here additionalProperties is a schema, not false: the keys under overrides are free, and the
  // value of each one must fit this schema.
  const nlohmann::json& change = scene["$defs"]["placement"]["properties"]["overrides"]["additionalProperties"];
  EXPECT_EQ(change["properties"]["components"]["items"]["$ref"], "#/$defs/component") << "an override may add components";
  // Compares the two sub-schemas as a whole, so an override accepts a position in just the form an
  // object does.
  EXPECT_EQ(change["properties"]["position"], scene["$defs"]["object"]["properties"]["position"]);
  EXPECT_FALSE(change["properties"].contains("children")) << "an override adds no children";
  const nlohmann::json asset = load("asset.schema.json");
  ASSERT_TRUE(asset.contains("oneOf"));
  EXPECT_TRUE(asset["$defs"].contains("ToneLayer")) << "records the assets use are defined";
  fs::remove_all(base);
}

}  // namespace
