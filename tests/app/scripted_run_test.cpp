/*
 * Runs the game binary headless on small input scripts and checks what comes back: exit status,
 * printed messages, the JSON state dump and the state hash. The fixture gives a test its own
 * temporary folder, which holds the script, the dumps and the data folder of the game. A test
 * writes a script with Script, starts the game through Run, then reads the results with Dump,
 * Child and Hash. Because the game is a separate process, the tests see only its files and its
 * output. Determinism is checked by repeating a run with the same arguments and comparing hashes
 * or dump text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";
const std::string kMenuAndRig = UC_SOURCE_DIR "/tests/app/data/menu_and_rig";

class ScriptedRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = testing_support::FreshTempDir("uc-scripted-");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before a game process can open it. Calling this twice with one name overwrites the first
  // script.
  fs::path Script(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  ProcessResult Run(std::vector<std::string> args) {
    // The data folder is only named here, not created, so a test can tell from its absence that
    // nothing was stored. Runs within one test share it.
    args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string()});
    // Both variables are passed empty so that the run does not depend on a desktop session of the
    // machine.
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  nlohmann::json Dump(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions turned off, a missing or malformed file gives a discarded value; callers
    // check is_discarded() before they index into it.
    return nlohmann::json::parse(in, nullptr, false);
  }
  static std::string Hash(const ProcessResult& run) {
    std::smatch match;
    // Expects exactly 16 lowercase hex digits after the label and gives an empty string when there
    // is no match. Two runs without a hash would therefore compare equal, so a test must first
    // check that one is not empty.
    return std::regex_search(run.output, match, std::regex("state hash: ([0-9a-f]{16})")) ? match[1].str() : "";
  }
  // Searches one level only and returns the first match, or nullptr. The pointer refers into the
  // json passed in, so that value must outlive it. Objects need a "name" key, because operator[]
  // on a const json does not handle a missing one.
  static const nlohmann::json* Child(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects) {
      if (o["name"] == name) return &o;
    }
    return nullptr;
  }

  fs::path dir;
};

TEST_F(ScriptedRunTest, AScriptDrivesTheRigAndClicksButtonsThroughTheUi) {
  // An event line is a frame number, the event and its arguments. The order matters: the fire
  // button sits under Controls, which is shown once NEW GAME is clicked in frame 4. Its own click
  // falls in frame 6, the last of the run, so the dump still sees the tap held.
  const fs::path script = Script("inputs.txt",
                                 "# walk right, jump, start a game, tap the fire button it shows\n"
                                 "2 press Jump\n"
                                 "3 axis Horizontal 1\n"
                                 "4 click MainMenu/NEW GAME\n"
                                 "6 click Canvas/Controls/Button-Fire\n");
  ProcessResult run = Run({"--content", kMenuAndRig, "--frames", "6", "--seed", "3", "--inputs", script.string(),
                           "--dump-state", (dir / "state.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.err.empty()) << run.err;
  const nlohmann::json state = Dump(dir / "state.json");
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scene"], "SpawnRoom");
  const nlohmann::json* canvas = Child(state["objects"], "Canvas");
  ASSERT_NE(canvas, nullptr) << state.dump(1);
  EXPECT_EQ((*Child((*canvas)["children"], "MainMenu"))["active"], false) << "NEW GAME hid the menu";
  EXPECT_EQ((*Child((*canvas)["children"], "Controls"))["active"], true) << "and showed the controls";
  EXPECT_EQ(state["rig"]["axes"]["Horizontal"], 1.0);
  EXPECT_EQ(state["rig"]["buttons"]["Jump"], true);
  EXPECT_EQ(state["rig"]["buttons"]["Attack"], true) << "the tap on the on-screen fire button is held in its frame";

  // The same seed and script replay to the same state; without the script the state differs.
  ProcessResult again = Run({"--content", kMenuAndRig, "--frames", "6", "--seed", "3", "--inputs", script.string()});
  // Differs from the first run only in lacking the script, so a different hash shows that the
  // input reached the hashed state.
  ProcessResult unscripted = Run({"--content", kMenuAndRig, "--frames", "6", "--seed", "3"});
  ASSERT_FALSE(Hash(run).empty());
  EXPECT_EQ(Hash(again), Hash(run));
  EXPECT_NE(Hash(unscripted), Hash(run));
}

TEST_F(ScriptedRunTest, AClickThatReachesNoButtonIsReportedAndTheRunGoesOn) {
  // One failure per line: an inactive target, a path that does not exist, an object that is no
  // button, and an event in frame 50 of a 5-frame run.
  const fs::path script = Script("inputs.txt",
                                 "1 click Canvas/Controls/Button-Fire\n"  // hidden: its panel is inactive
                                 "2 click Nowhere/Button\n"
                                 "3 click Canvas/MainMenu\n"
                                 "50 press Attack\n");
  ProcessResult run = Run({"--content", kMenuAndRig, "--frames", "5", "--inputs", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The messages are expected in script order, one to a line. If one is missing, its string stays
  // empty and the matching search fails.
  std::istringstream lines(run.err);
  std::string first, second, third, fourth;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  std::getline(lines, fourth);
  EXPECT_NE(first.find("inputs.txt:1: frame 1: click \"Canvas/Controls/Button-Fire\": no active object"), std::string::npos)
      << run.err;
  EXPECT_NE(second.find("inputs.txt:2: frame 2: click \"Nowhere/Button\": no active object"), std::string::npos) << run.err;
  EXPECT_NE(third.find("inputs.txt:3:"), std::string::npos) << run.err;
  EXPECT_NE(third.find("not a button"), std::string::npos) << run.err;
  EXPECT_NE(fourth.find("1 input event(s) come after the last frame"), std::string::npos) << run.err;
}

TEST_F(ScriptedRunTest, ABadScriptIsRefusedBeforeTheRunWithItsLineNumber) {
  const fs::path script = Script("inputs.txt", "1 press Attack\n2 shoot Attack\n");
  ProcessResult run = Run({"--frames", "5", "--inputs", script.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  // Compares the whole error text, so an extra warning would fail the test too.
  EXPECT_EQ(run.err, "undercroft: " + script.string() +
                         ":2: unknown event \"shoot\" (expected press, release, axis, motion, click, key, keydown or keyup)\n");
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is stored by a run that never started";
}

TEST_F(ScriptedRunTest, TheRealHubReplaysAScriptAndDumpsEveryObject) {
  // Attack is pressed in frame 10 and released in 40, so it must be up when the run ends at 60.
  // The axis set in frame 20 is never reset and must still read 1.
  const fs::path script = Script("inputs.txt", "10 press Attack\n20 axis Horizontal 1\n30 motion Mouse X 3\n40 release Attack\n");
  std::vector<std::string> dumps;
  std::vector<std::string> hashes;
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / ("state" + std::to_string(i) + ".json");
    ProcessResult run = Run({"--frames", "60", "--seed", "11", "--inputs", script.string(), "--dump-state", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    hashes.push_back(Hash(run));
    std::ifstream in(file);
    // Keeps the raw text instead of parsed JSON, so key order and number formatting must match as
    // well.
    dumps.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_EQ(dumps[0], dumps[1]) << "the same run dumps the same text";
  const nlohmann::json state = nlohmann::json::parse(dumps[0]);
  EXPECT_EQ(state["scene"], "SpawnRoom");
  ASSERT_FALSE(state["objects"].empty());
  for (const auto& object : state["objects"]) {
    EXPECT_TRUE(object.contains("name") && object.contains("active") && object.contains("components") &&
                object.contains("children"));
    // Relies on order: the Transform has to be the first component in the dump.
    EXPECT_EQ(object["components"][0]["type"], "Transform");
  }
  EXPECT_EQ(state["rig"]["buttons"]["Attack"], false);
  EXPECT_EQ(state["rig"]["axes"]["Horizontal"], 1.0);

  ProcessResult unwritable = Run({"--frames", "1", "--dump-state", (dir / "no-folder" / "state.json").string()});
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.err.find("is in a folder that does not exist"), std::string::npos) << unwritable.err;
  EXPECT_EQ(unwritable.out.find("ran 1 frames"), std::string::npos) << "refused before the run";
}

}  // namespace

namespace {

// The ending's button is the way back: one click and the hub is the scene.
TEST_F(ScriptedRunTest, TheEndingsButtonTakesThePlayerBackToTheHub) {
  const fs::path script = Script("inputs.txt", "20 click Ending/BackToTheHub\n");
  // The control run: without the click the scene is still EndingScene after 60 frames, so the
  // change below is due to the button.
  ProcessResult stay = Run({"--scene", "EndingScene", "--frames", "60"});
  ASSERT_EQ(stay.exitCode, 0) << stay.output;
  EXPECT_NE(stay.out.find("scene \"EndingScene\""), std::string::npos) << stay.out;
  ProcessResult back = Run({"--scene", "EndingScene", "--frames", "60", "--inputs", script.string()});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_NE(back.out.find("ran 60 frames, 1.000 s of game time, scene \"SpawnRoom\""), std::string::npos) << back.output;
}

}  // namespace
