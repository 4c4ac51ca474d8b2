#pragma once

// A folder of its own for each test run, so two checkouts can run the suite at once on one machine.

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A new, empty folder under the temporary directory whose name no other run shares ("<prefix>XXXXXX").
// Stops the test with a message when the folder cannot be made.
std::filesystem::path FreshTempDir(const std::string& prefix);

// The same folder, removed with what it holds when the test is done with it.
struct ScopedTempDir {
  explicit ScopedTempDir(const std::string& prefix) : path(FreshTempDir(prefix)) {}
  ~ScopedTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  std::filesystem::path path;
};

}  // namespace testing_support
