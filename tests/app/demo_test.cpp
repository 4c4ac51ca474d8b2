/*
 * Records runs of the real program as demo files and replays them, comparing the state hash each
 * run prints at its end. The recording run writes its demo under its data directory, and the
 * replay is given that path but a different data directory, so that neither the recorder's
 * settings nor its demos can help it. Most tests start from RecordRun and then replay the result
 * as it is, against altered content, or with its text altered. Exit code 0 stands for a replay
 * that was accepted and matched or ran to its end, 2 for a refused demo and 4 for a different
 * ending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// One temporary directory per test, with a subdirectory for each data directory in use, so one
// test can hold a recorder and a replayer that share nothing.
class DemoTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-demo-"); }
  void TearDown() override { fs::remove_all(dir); }

  // The data argument names the subdirectory given as the data directory; runs that pass the same
  // name see each other's settings and demos.
  ProcessResult Run(std::vector<std::string> args, const std::string& data = "data") {
    args.insert(args.end(), {"--headless", "--data-dir", (dir / data).string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  // Demo names start with their date and time, so sorting by path puts the oldest first and back()
  // is the newest. A data directory that never recorded gives an empty list.
  std::vector<fs::path> Demos(const std::string& data = "data") {
    std::vector<fs::path> demos;
    if (!fs::is_directory(dir / data / "demos")) return demos;
    for (const auto& entry : fs::directory_iterator(dir / data / "demos")) demos.push_back(entry.path());
    std::sort(demos.begin(), demos.end());
    return demos;
  }
  // Takes the last hash printed: 12 is the length of "state hash: " and the hash itself is 16
  // characters. Returns an empty string when the run printed none.
  static std::string Hash(const ProcessResult& run) {
    const size_t at = run.out.rfind("state hash: ");
    return at == std::string::npos ? "" : run.out.substr(at + 12, 16);
  }
  // Binary mode keeps the bytes as they are, so offsets found in the text also hold for the file.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  // A recorded autopilot run: through the hub's menus and onto the first floor.
  fs::path RecordRun(ProcessResult& run, const std::string& data = "data") {
    run = Run({"--autopilot", "--seed", "4", "--frames", "900"}, data);
    // These are EXPECTs because a fatal assertion can't be used in a function that returns a
    // value; callers that go on with the demo deal with an empty path themselves.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<fs::path> demos = Demos(data);
    // Exactly one demo is expected, so this has to be the first recording in that data directory.
    EXPECT_EQ(demos.size(), 1u) << run.output;
    return demos.empty() ? fs::path() : demos.back();
  }

  fs::path dir;
};

// The autopilot plays through the rig and the UI, so its demo replayed without it plays the same.
TEST_F(DemoTest, ARecordedRunReplaysWithoutTheAutopilotToTheSameStateHash) {
  ProcessResult recorded;
  const fs::path demo = RecordRun(recorded);
  ASSERT_FALSE(demo.empty());
  EXPECT_NE(demo.filename().string().find("-seed4.demo"), std::string::npos) << demo;
  EXPECT_TRUE(recorded.err.empty()) << "recording is quiet: " << recorded.err;
  const std::string text = Read(demo);
  EXPECT_EQ(text.rfind("# undercroft demo 1\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("# seed 4\n"), std::string::npos);
  EXPECT_NE(text.find(" click MainMenu/ButtonGroup/NEW GAME at "), std::string::npos) << "the menu clicks are in it";
  // The demo's last line repeats the frame count and the hash the run printed, which is what a
  // replay compares itself with.
  EXPECT_NE(text.find("# end 900 frames, state hash " + Hash(recorded) + "\n"), std::string::npos);

  ProcessResult replay = Run({"--play-demo", demo.string()}, "replay");
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(Hash(replay), Hash(recorded)) << replay.output;
  EXPECT_NE(replay.out.find("demo: replayed 900 frames to the recorded state hash " + Hash(recorded)), std::string::npos)
      << replay.out;
  EXPECT_EQ(replay.out.find("autopilot:"), std::string::npos) << "the replay plays without the bot";
  // The directory was named on the command line but must not even have been created.
  EXPECT_FALSE(fs::exists(dir / "replay")) << "a replay neither records nor opens the player's settings";
}

// A replay starts from the stored settings its run started from, whatever the player's are now.
TEST_F(DemoTest, AReplayStartsFromTheSettingsItsRunStartedFrom) {
  ProcessResult first;
  RecordRun(first);
  // The second run finds the stored game and continues it.
  ProcessResult second = Run({"--autopilot", "--seed", "4", "--frames", "600"});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::vector<fs::path> demos = Demos();
  // Both runs used the same data directory, so it holds both demos and the newest is the continued
  // game.
  ASSERT_EQ(demos.size(), 2u);
  // The demo carries the stored settings as header lines, which is how a replay can do without the
  // original store.
  EXPECT_NE(Read(demos.back()).find("# setting [\"PolicyAccepted\",\"int\",1]"), std::string::npos);
  EXPECT_NE(Read(demos.back()).find("click MainMenu/ButtonGroup/CONTINUE"), std::string::npos);
  // An empty data directory alone would offer no CONTINUE, so the recorded click on it can only
  // work with the settings from the demo.
  ProcessResult replay = Run({"--play-demo", demos.back().string()}, "fresh");
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(Hash(replay), Hash(second));
}

// Refusals share exit code 2 and a message on the error output. The content is tried first, from
// an identical copy to a changed one, then the text of the demo itself.
TEST_F(DemoTest, ADemoOfOtherContentOrAnotherVersionIsRefusedWithOneLine) {
  ProcessResult recorded;
  const fs::path demo = RecordRun(recorded);
  const std::string text = Read(demo);

  const fs::path content = dir / "content";
  // The copy lives at another path, so this also shows that the demo is tied to what the content
  // holds and not to where it is.
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  ProcessResult same = Run({"--play-demo", demo.string(), "--content", content.string()}, "replay");
  EXPECT_EQ(same.exitCode, 0) << "a copy of the same content plays it\n" << same.output;
  // The content's guide is for people: rewording it keeps the demo playable.
  std::ofstream(content / "README.md", std::ios::app) << "\nedited\n";
  ProcessResult reworded = Run({"--play-demo", demo.string(), "--content", content.string()}, "replay");
  EXPECT_EQ(reworded.exitCode, 0) << reworded.output;
  // A newline after the JSON leaves its meaning as it was, yet is enough to make the content count
  // as different.
  std::ofstream(content / "project.json", std::ios::app) << "\n";
  ProcessResult changed = Run({"--play-demo", demo.string(), "--content", content.string()}, "replay");
  EXPECT_EQ(changed.exitCode, 2) << changed.output;
  EXPECT_NE(changed.err.find("was recorded with other content"), std::string::npos) << changed.err;
  EXPECT_EQ(std::count(changed.err.begin(), changed.err.end(), '\n'), 1) << changed.err;

  struct Case {
    std::string text;
    const char* error;
  };
  // "# version " is 10 characters long, so this overwrites the first character of the version
  // number and leaves the rest of the header valid.
  std::string otherVersion = text;
  otherVersion.replace(otherVersion.find("# version ") + 10, 1, "9");
  // The last case keeps the real header up to "# begin", so it passes the version and content
  // checks and fails at its event line. In the seed case, ":2:" is the line of the demo where the
  // fault lies.
  const Case cases[] = {
      {otherVersion, "was recorded by version 9"},
      {"1 press Attack\n", "not a demo of this game"},
      {"# undercroft demo 1\n# version x\n", "end before \"# begin\""},
      {"# undercroft demo 1\n# seed -2\n# begin\n", ":2: a seed is a whole number"},
      {text.substr(0, text.find("# begin")) + "# begin\n5 press Fire\n", "no button named \"Fire\""},
  };
  for (const Case& c : cases) {
    const fs::path bad = Write("bad.demo", c.text);
    ProcessResult run = Run({"--play-demo", bad.string()}, "replay");
    EXPECT_EQ(run.exitCode, 2) << c.error << "\n" << run.output;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

TEST_F(DemoTest, ADemoCutShortPlaysToItsEndAndSaysSo) {
  ProcessResult recorded;
  const std::string text = Read(RecordRun(recorded));
  // Killed in the middle of a line: the end line and half of the last event are missing.
  const size_t end = text.rfind("# end ");
  // The character at end - 1 is the newline that closes the last event, so the search starts
  // before it and finds the newline in front of that event. With "A\nBCDE\n# end", end is 7,
  // lastEvent is 2 and the cut keeps 2 + 5 / 2 = 4 characters: "A\nBC".
  const size_t lastEvent = text.rfind('\n', end - 2) + 1;
  const std::string cut = text.substr(0, lastEvent + (end - lastEvent) / 2);
  const fs::path demo = Write("cut.demo", cut);
  ProcessResult replay = Run({"--play-demo", demo.string()}, "replay");
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_NE(replay.out.find("without its end line (the run was cut short): played to its end"), std::string::npos)
      << replay.out;

  // A replay that ends elsewhere than its recording fails.
  std::string tampered = text;
  // The search starts at the end line, and 11 is the length of "state hash ". The false hash has
  // the same 16 characters, so the line stays well formed and just the comparison can fail.
  tampered.replace(tampered.find("state hash ", end) + 11, 16, "0123456789abcdef");
  ProcessResult differs = Run({"--play-demo", Write("tampered.demo", tampered).string()}, "replay");
  EXPECT_EQ(differs.exitCode, 4) << differs.output;
  EXPECT_NE(differs.err.find("it played differently"), std::string::npos) << differs.err;
}

TEST_F(DemoTest, TheNewestTwentyDemosAreKept) {
  fs::create_directories(dir / "data" / "demos");
  // The seconds run from 10 to 34, always two digits, so name order is also age order.
  for (int i = 0; i < 25; ++i) {
    std::ofstream(dir / "data" / "demos" / ("2001-01-01T00-00-" + std::to_string(10 + i) + ".000Z-seed1.demo")) << "x";
  }
  std::ofstream(dir / "data" / "demos" / "notes.txt") << "kept: not a demo";
  ProcessResult run = Run({"--frames", "5", "--seed", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<fs::path> demos = Demos();
  // The run adds its own demo to the 25, making 26, and six are deleted: seconds 10 to 15. That
  // leaves 16 to 34 at places 0 to 18, the new demo at 19, and the notes last because a letter
  // sorts after the digits.
  ASSERT_EQ(demos.size(), 21u) << "twenty demos and the notes";
  EXPECT_EQ(demos.front().filename(), "2001-01-01T00-00-16.000Z-seed1.demo") << "the six oldest are gone";
  EXPECT_NE(demos[19].filename().string().find("-seed3.demo"), std::string::npos) << demos[19];
  EXPECT_EQ(demos.back().filename(), "notes.txt");
}

}  // namespace
