#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kValidator = fs::path(UC_BINARY_DIR) / "app" / "undercroft-validate";

struct ValidatorRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

ValidatorRun Validate(const std::string& arguments) {
  ValidatorRun run;
  std::string command = "'" + kValidator.string() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ValidateTest : public ::testing::Test {
protected:
  void SetUp() override {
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
  };
  const fs::path base = fs::temp_directory_path() / ("uc_validate_" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    fs::create_directories(base);
    fs::copy(UC_CONTENT_DIR, base / "content", fs::copy_options::recursive);
    fs::create_directories((base / "content" / c.file).parent_path());
    std::ofstream(base / "content" / c.file) << c.text;

    ValidatorRun run = Validate("--content '" + (base / "content").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("content has 1 error"), std::string::npos) << run.output;
  }
  fs::remove_all(base);
}

TEST_F(ValidateTest, BadCommandLineExitsWithUsage) {
  for (const char* arguments : {"--bogus", "--content", "extra"}) {
    SCOPED_TRACE(arguments);
    ValidatorRun run = Validate(arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("usage: undercroft-validate"), std::string::npos) << run.output;
  }
}

TEST_F(ValidateTest, TypesListsWhatContentMayWrite) {
  ValidatorRun run = Validate("--types");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Rotate\n  enabled: bool\n  Target: reference to Transform\n  RotationFactor: float, from -36000 to 36000\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("  currentTime:"), std::string::npos) << "run-time state is not listed";
}

}  // namespace
