/*
 * Starts the game twice on one data folder: first to let it create settings.db, then again after a
 * test case has damaged the storage. The second start must report the problem and still play its
 * two frames.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// The game started on a data folder whose settings file it can read but not write says so as it
// starts, naming the file and the folder, and plays on.
TEST(StoredSettingsAtStart, AStoreThatCannotCommitIsReportedAtOpen) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& file);
    const char* said;
  };
  // The spoil functions are plain function pointers, so their lambdas cannot capture. The second
  // case puts a folder where SQLite would keep its shared-memory file.
  const Case cases[] = {
      {"a write version this SQLite only reads",
       [](const fs::path& file) {
         // Opening for both reading and writing keeps the existing content; writing alone would
         // truncate the database.
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         // Byte 18 of an SQLite header is the write version. A value above 2 makes the file
         // read-only, while the read version in byte 19 is left alone, so it can still be read.
         bytes.seekp(18);
         bytes.put(3);
       },
       "refuses writes (attempt to write a readonly database); it was moved to"},
      {"settings.db-shm is a folder", [](const fs::path& file) { fs::create_directory(file.string() + "-shm"); },
       "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = testing_support::FreshTempDir("undercroft-settings-");
    const fs::path file = dir / "settings.db";
    const std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", dir.string()};
    const std::vector<std::string> environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
    ProcessResult first = RunProcess(UC_BINARY_DIR "/app/undercroft", args, environment);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The folder name itself contains "settings", so this also fails if the first run prints its
    // path.
    ASSERT_EQ(first.output.find("settings"), std::string::npos) << "a fresh folder is quiet: " << first.output;
    // Spoiling needs the file: a stream opened for reading and writing does not create one.
    ASSERT_TRUE(fs::is_regular_file(file));

    c.spoil(file);
    ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft", args, environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("undercroft: The settings file \"" + file.string() + "\" " + c.said), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("data folder \"" + dir.string() + "\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 2 frames"), std::string::npos) << run.output;
    fs::remove_all(dir);
  }
}

}  // namespace
