/*
 * Runs the game and the content validator as child processes and judges them by exit status, by
 * what lands on stdout and stderr, and by which folders they leave behind. The fixture gives each
 * test a fresh home folder and starts programs through Run, which aims the settings variables into
 * that folder. So a test can start several processes in a row and then look in the folder for
 * traces of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";
const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";

// Counts line breaks, not lines of text: a last line without its newline is not counted, so a
// count of 1 also demands that the message ends in one.
size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    home = testing_support::FreshTempDir("uc-cli-");
  }
  void TearDown() override { fs::remove_all(home); }
  // Every place settings may live points inside the test's own folder.
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args) {
    // The three settings variables lead to different subfolders (.local under HOME, xdg and data),
    // so a folder that appears tells which of them was followed.
    return RunProcess(program, args,
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "xdg").string(),
                       "UNDERCROFT_DATA_DIR=" + (home / "data").string()});
  }
  fs::path home;
};

TEST_F(CommandLineTest, ABadCommandLineGetsOneLineNamingItAndStatus64InBothPrograms) {
  struct Case {
    const std::string* program;
    std::vector<std::string> args;
    const char* expected;
  };
  // Each expected text is matched as a part of stderr, so some rows leave out the program name or
  // the hint. The number rows sit just outside the limits: 2147483648 is one above the largest
  // frame count and 0 is one below the smallest.
  const Case cases[] = {
      {&kGame, {"--speed", "2"}, "undercroft: unknown flag \"--speed\" (see --help)"},
      {&kGame, {"--frames", "ten"}, "undercroft: --frames expects a whole number from 1 to 2147483647, got \"ten\""},
      {&kGame, {"--frames", "2147483648"}, "from 1 to 2147483647, got \"2147483648\""},
      {&kGame, {"--frames=0"}, "--frames expects a whole number from 1 to 2147483647, got \"0\""},
      {&kGame, {"--seed"}, "undercroft: --seed needs a number (see --help)"},
      {&kGame, {"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615"},
      {&kGame, {"--headless=yes"}, "--headless takes no value, got \"yes\""},
      {&kGame, {"--scene="}, "--scene needs a scene name"},
      {&kGame, {"stray"}, "unexpected argument \"stray\""},
      {&kGame, {"--windowed", "--fullscreen"}, "cannot both be given"},
      {&kGame, {"--autopilot", "--inputs", "x.txt"}, "--autopilot and --inputs cannot both be given"},
      {&kGame, {"--autopilot=first"}, "--autopilot expects a whole number from 1 to 1000, got \"first\""},
      {&kGame, {"--play-demo", "a.demo", "--seed", "3"}, "--play-demo replays a recorded run: --seed cannot be given"},
      {&kGame, {"--play-demo=a.demo", "--autopilot"}, "--autopilot cannot be given with it"},
      {&kGame, {"--benchmark", "--benchmark-runs", "0"}, "--benchmark-runs expects a whole number from 1 to 100, got \"0\""},
      {&kGame, {"--benchmark-runs", "3"}, "--benchmark-runs goes with --benchmark"},
      {&kGame, {"--benchmark", "--width", "640"}, "--benchmark replays the recorded timedemo: --width cannot be given"},
      {&kGame, {"--benchmark", "--windowed", "--headless"}, "--headless and --windowed cannot both be given"},
      {&kValidator, {"--bogus"}, "undercroft-validate: unknown flag \"--bogus\" (see --help)"},
      {&kValidator, {"--content"}, "undercroft-validate: --content needs a folder (see --help)"},
      {&kValidator, {"extra"}, "unexpected argument \"extra\""},
      {&kValidator, {"--markdown"}, "--markdown goes with --types"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    ProcessResult run = Run(*c.program, c.args);
    EXPECT_EQ(run.exitCode, 64) << run.output;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << "one line, not the whole usage:\n" << run.err;
    // Checked apart from the expected text because many rows do not include the hint, yet it must
    // be in each message.
    EXPECT_NE(run.err.find("(see --help)"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(CommandLineTest, HelpSaysWhatTheProgramIsItsExitCodesAndWhereSettingsLive) {
  for (const std::string* program : {&kGame, &kValidator}) {
    ProcessResult run = Run(*program, {"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.err.empty()) << run.err;
    for (const char* part : {"usage: ", "exit status:", "64  bad command line", "$UNDERCROFT_DATA_DIR",
                             "$XDG_DATA_HOME/undercroft", "~/.local/share/undercroft", "--flag=value"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << *program << " lacks " << part;
    }
    // Cuts the help at its first blank line, keeping one newline: "usage: x\nwhat it does\n\n..."
    // gives two lines. Without a blank line npos + 1 wraps to 0, the cut is empty and the count of
    // 0 fails.
    EXPECT_GE(Lines(run.out.substr(0, run.out.find("\n\n") + 1)), 2u) << "a description under the usage line:\n" << run.out;
  }
}

TEST_F(CommandLineTest, BothFlagFormsWorkAndResultsGoToStdout) {
  ProcessResult spaced = Run(kGame, {"--headless", "--frames", "3", "--seed", "5"});
  ProcessResult joined = Run(kGame, {"--headless", "--frames=3", "--seed=5"});
  ASSERT_EQ(spaced.exitCode, 0) << spaced.output;
  ASSERT_EQ(joined.exitCode, 0) << joined.output;
  EXPECT_NE(spaced.out.find("ran 3 frames"), std::string::npos) << spaced.out;
  // Compares the whole of stdout, so a run with a fixed seed may print nothing there that differs
  // between runs, such as a measured time.
  EXPECT_EQ(spaced.out, joined.out);
  EXPECT_NE(spaced.out.find("state hash: "), std::string::npos);
}

TEST_F(CommandLineTest, AMissingContentFolderSaysOnlyThat) {
  const std::string missing = (home / "no-content").string();
  for (const auto& [program, args] : {std::pair{&kGame, std::vector<std::string>{"--headless", "--content", missing}},
                                      std::pair{&kValidator, std::vector<std::string>{"--content=" + missing}}}) {
    ProcessResult run = Run(*program, args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // Drops the program name, the colon and the space after it, so one exact text serves both
    // programs and any extra words on stderr fail.
    EXPECT_EQ(run.err.substr(run.err.find(':') + 2), "no content folder at " + missing + "\n") << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(CommandLineTest, TheBenchmarkAndAFailedSceneLeaveThePlayersSettingsAlone) {
  // The runs that must leave no settings come first and share one home; the ordinary run has to
  // stay last, since it creates the data folder whose absence is checked before it.
  ProcessResult bench = Run(kGame, {"--benchmark", "--frames", "30"});
  EXPECT_EQ(bench.exitCode, 0) << bench.output;
  EXPECT_NE(bench.out.find("frame time: mean"), std::string::npos) << bench.out;
  ProcessResult missing = Run(kGame, {"--headless", "--scene", "Nowhere"});
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.err.find("no scene named \"Nowhere\""), std::string::npos) << missing.err;

  // A scene whose file is broken is refused before the settings are opened.
  const fs::path content = home / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the game starts.
  std::ofstream(content / "scenes" / "spawn_room.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  ProcessResult broken = Run(kGame, {"--headless", "--content", content.string()});
  EXPECT_EQ(broken.exitCode, 2) << broken.output;
  EXPECT_NE(broken.err.find("does not start on broken content"), std::string::npos) << broken.err;

  for (const char* place : {"data", "xdg", ".local"}) {
    EXPECT_FALSE(fs::exists(home / place)) << place << " was created";
  }
  // Shows that the absence checked above means something: with the same variables, an ordinary run
  // does write into this home.
  ProcessResult real = Run(kGame, {"--headless", "--frames", "1"});
  EXPECT_EQ(real.exitCode, 0) << real.output;
  EXPECT_TRUE(fs::exists(home / "data" / "settings.db")) << "an ordinary run does keep its settings there";
}

}  // namespace
