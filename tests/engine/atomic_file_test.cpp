#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/atomic_file.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards; ctest runs tests in parallel processes.
struct TempDir : testing_support::ScopedTempDir {
  TempDir() : ScopedTempDir("uc-atomic-") {}
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingElseBehind) {
  TempDir dir;
  const fs::path file = dir.path / "state.json";
  std::ofstream(file) << "an older and much longer text than the new one";
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, "{}\n", error)) << error;
  EXPECT_EQ(ReadFile(file), "{}\n") << "the new bytes and nothing of the old file";
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"state.json"}) << "no temporary file is left";
  // Written with the usual permissions for new files, not the temporary file's private ones.
  struct stat info = {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(AtomicFile, AFailedWriteKeepsWhatWasThereAndNamesTheFile) {
  TempDir dir;
  // The target is a folder with a file in it: no rename can replace it.
  const fs::path target = dir.path / "taken";
  fs::create_directories(target);
  std::ofstream(target / "keep.txt") << "kept";
  std::string error;
  EXPECT_FALSE(engine::WriteFileAtomically(target, "new", error));
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_EQ(ReadFile(target / "keep.txt"), "kept");
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"taken"}) << "the temporary file is removed";

  EXPECT_FALSE(engine::WriteFileAtomically(dir.path / "no such folder" / "file", "new", error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

}  // namespace
