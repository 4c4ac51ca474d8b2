/*
 * Runs one reading function over a table of paths and byte limits, and checks the status, the
 * content and, for a file over the limit, the size it reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/whole_file.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadWholeFile;
using engine::WholeFile;

TEST(WholeFileTest, ReadsRegularFilesAndRefusesEverythingElse) {
  testing_support::ScopedTempDir dir("uc-whole-file-");
  // The NUL is added as a char of its own, because building a string from one literal would stop
  // at it. The text is 9 + 1 + 17 = 27 bytes, so a limit of 27 reads it and 26 is too large.
  const std::string text = std::string("line one\n") + '\0' + "after a NUL byte\n";
  // The temporary streams close at the end of their statements, so the data is written out before
  // the first read.
  std::ofstream(dir.path / "text.bin", std::ios::binary) << text;
  std::ofstream(dir.path / "empty.bin", std::ios::binary);
  fs::create_directories(dir.path / "folder");
  ASSERT_EQ(mkfifo((dir.path / "pipe").c_str(), 0600), 0);

  struct Case {
    const char* name;
    uintmax_t maxBytes;
    WholeFile::Status status;
    std::string bytes;
  };
  const Case cases[] = {
      {"text.bin", 1024, WholeFile::Status::Read, text},
      {"text.bin", text.size(), WholeFile::Status::Read, text},  // exactly at the limit
      {"text.bin", text.size() - 1, WholeFile::Status::TooLarge, ""},
      {"empty.bin", 0, WholeFile::Status::Read, ""},
      {"missing.bin", 1024, WholeFile::Status::NotFound, ""},
      {"text.bin/below", 1024, WholeFile::Status::NotFound, ""},
      {"folder", 1024, WholeFile::Status::NotRegular, ""},
      {"pipe", 1024, WholeFile::Status::NotRegular, ""},  // refused without waiting for a writer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WholeFile file = ReadWholeFile(dir.path / c.name, c.maxBytes);
    EXPECT_EQ(file.status, c.status);
    EXPECT_EQ(std::string(file.view()), c.bytes);
    if (c.status == WholeFile::Status::TooLarge) EXPECT_EQ(file.fileBytes, text.size());
  }
}

}  // namespace
