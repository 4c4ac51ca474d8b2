#include "app/content_location.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string DefaultContentDir() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without /proc the program cannot know where it is; the working folder's content is the best guess.
  if (ec) return "content";
  return (program.parent_path().parent_path() / "share" / "undercroft" / "content").string();
}

}  // namespace app
