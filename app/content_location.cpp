/*
 * Follows /proc/self/exe to the running program and takes the installed content if its
 * project.json exists; otherwise, or when the link cannot be read, returns UC_CONTENT_DIR.
 */
#include "app/content_location.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string DefaultContentDir() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "undercroft" / "content";
    if (std::filesystem::is_regular_file(installed / "project.json", ec)) return installed.string();
  }
  return UC_CONTENT_DIR;
}

}  // namespace app
