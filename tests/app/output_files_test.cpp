/*
 * Runs the built game headless as a child process and checks how it treats the file names on its
 * command line. The tests tell the results apart by exit code: 0 for a finished run, 2 for an
 * output refused before the run, 64 for an empty name. The two tests that write files work in
 * temporary folders of their own, and read the files back to see what the child process left
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// Nothing after the sign removes the variable, so the child does not inherit a desktop session
// from the shell that runs the tests.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY="};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened yields an empty
// string, not an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An output that cannot be written, or that would overwrite the stored progress, the run's own
// input script or another output, is refused at once: no run starts and the store is untouched.
TEST(OutputFiles, AnOutputThatCannotBeWrittenOrWouldHarmIsRefusedBeforeTheRunStarts) {
  const fs::path dir = FreshTempDir("uc-outputs-");
  ASSERT_FALSE(dir.empty());
  const fs::path data = dir / "data";
  const fs::path store = data / "settings.db";
  ProcessResult first = RunProcess(UC_BINARY_DIR "/app/undercroft",
                                   {"--headless", "--frames", "2", "--data-dir", data.string()}, kNoDisplay);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // This must be read after the first run, which creates the store, and before any refused run.
  const std::string storeBefore = ReadFile(store);
  // rfind with position 0 matches only at the very start, so this also fails on the empty string
  // of a missing store.
  ASSERT_EQ(storeBefore.rfind("SQLite format 3", 0), 0u) << "the first run made a store";

  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "# nothing to do\n";
  // A second spelling of the data folder: a refusal that compared path text alone would miss the
  // store behind it.
  fs::create_directory_symlink(data, dir / "linked");
  fs::create_directory(dir / "a folder");

  struct Case {
    std::vector<std::string> outputs;
    std::string said;
  };
  const std::string shot = (dir / "shot.png").string();
  // The first five cases reach the store or its write-ahead log by different spellings. The rest
  // cover the script, the content folder, a shared output, a folder, a device and a missing
  // parent.
  const Case cases[] = {
      {{"--dump-state", store.string()}, "--dump-state " + store.string() + ": is the game's settings store"},
      {{"--screenshot", store.string()}, "--screenshot " + store.string() + ": is the game's settings store"},
      {{"--dump-state", store.string() + "-wal"}, "is the game's settings store"},
      {{"--dump-state", (dir / "linked" / "settings.db").string()}, "is the game's settings store"},
      {{"--dump-state", (data / ".." / "data" / "settings.db").string()}, "is the game's settings store"},
      {{"--dump-state", script.string()}, "is this run's --inputs script"},
      {{"--screenshot", UC_CONTENT_DIR "/project.json"}, "is inside the content folder"},
      {{"--dump-state", UC_CONTENT_DIR "/scenes/new.json"}, "is inside the content folder"},
      {{"--dump-state", shot, "--screenshot", shot}, "--screenshot " + shot + ": is also the file of --dump-state"},
      {{"--dump-state", (dir / "a folder").string()}, "is a folder"},
      {{"--screenshot", "/dev/null"}, "is not a regular file"},
      {{"--dump-state", (dir / "missing" / "state.json").string()}, "is in a folder that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data.string(), "--inputs", script.string()};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft", args, kNoDisplay);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no run was started"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("headless run"), std::string::npos) << "refused before the run: " << run.out;
    // Compared inside the loop, so that a changed store is reported under the trace of the case
    // that changed it.
    EXPECT_EQ(ReadFile(store), storeBefore) << "the stored progress is untouched";
  }
  EXPECT_FALSE(fs::exists(shot));
  fs::remove_all(dir);
}

// An empty name never quietly means "no output".
TEST(OutputFiles, AnEmptyFileNameIsABadCommandLine) {
  // The flag is joined to an equals sign with nothing behind it, as in "--inputs=", which gives
  // the option an empty value.
  for (const char* flag : {"--dump-state", "--screenshot", "--inputs", "--data-dir"}) {
    ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft", {"--headless", std::string(flag) + "="}, kNoDisplay);
    EXPECT_EQ(run.exitCode, 64) << flag << ": " << run.output;
    EXPECT_NE(run.err.find(std::string(flag) + " needs a"), std::string::npos) << run.err;
  }
}

// The state is written through a temporary file and a rename: an earlier, longer dump is replaced
// whole, and nothing but the asked-for file is left in the folder.
TEST(OutputFiles, AStateDumpReplacesAnOlderFileWholeAndLeavesNoTemporaryFile) {
  const fs::path dir = FreshTempDir("uc-outputs-");
  ASSERT_FALSE(dir.empty());
  const fs::path out = dir / "out";
  fs::create_directory(out);
  const fs::path dump = out / "state.json";
  // Twenty million bytes are meant to outlast any new dump of two frames, so writing over the old
  // file without truncating it would leave a tail of x.
  std::ofstream(dump) << std::string(20'000'000, 'x');
  ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft",
                                 {"--headless", "--frames", "2", "--data-dir", (dir / "data").string(), "--dump-state",
                                  dump.string()},
                                 kNoDisplay);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string text = ReadFile(dump);
  EXPECT_EQ(text.rfind("{", 0), 0u);
  // Nine x in a row mark the old filler; a single x may well occur in a proper dump.
  EXPECT_EQ(text.find('x' + std::string("xxxxxxxx")), std::string::npos) << "nothing of the old file is left";
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
  // The whole listing is compared, so one extra file fails the test. The data folder lies beside
  // this one, not in it, which keeps the game's own files out of the listing.
  EXPECT_EQ(names, std::vector<std::string>{"state.json"});
  fs::remove_all(dir);
}

}  // namespace
