/*
 * Creates a uniquely named folder with mkdtemp, throwing if that fails.
 */
#include "support/fresh_temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testing_support {

std::filesystem::path FreshTempDir(const std::string& prefix) {
  // mkdtemp replaces the six trailing X's in place, so this string becomes the returned path.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  }
  return pattern;
}

}  // namespace testing_support
