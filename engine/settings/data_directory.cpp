#include "engine/settings/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// HOME is what the XDG rules name; the user database answers when it is missing (a bare service
// environment), so the settings still land in the player's own home.
std::filesystem::path Home() {
  if (const std::string_view home = Env("HOME"); !home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::filesystem::path& override) {
  if (!override.empty()) return override;
  if (const std::string_view dir = Env("UNDERCROFT_DATA_DIR"); !dir.empty()) return dir;
  // A relative XDG_DATA_HOME is invalid under the XDG base-directory rules and must be ignored.
  if (const std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "undercroft";
  const std::filesystem::path home = Home();
  if (home.empty()) return {};
  return home / ".local" / "share" / "undercroft";
}

}  // namespace engine
