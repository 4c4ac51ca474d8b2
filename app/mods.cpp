/*
 * Gathers the mod folders of a run into one ordered list and turns that list into overlays for the
 * content library or into a line of text. The overlays keep the list's order, so changing the
 * order here changes which mod's file wins. Names are compared last, over both sources together.
 */
#include "app/mods.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::optional<std::vector<Mod>> FindMods(const std::vector<std::string>& modFlags, const fs::path& dataDir,
                                         std::string& problem) {
  std::vector<Mod> mods;
  std::error_code ec;
  if (!dataDir.empty() && fs::is_directory(dataDir / "mods", ec)) {
    std::vector<fs::path> folders;
    for (auto it = fs::directory_iterator(dataDir / "mods", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // Folders whose names start with a dot are passed over, as are loose files.
      if (it->is_directory(ec) && !name.starts_with(".")) folders.push_back(it->path());
    }
    // A directory iterator promises no order; sorting makes runs repeatable.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) mods.push_back({folder, folder.filename().string(), "mods/"});
  }
  for (const std::string& flag : modFlags) {
    const fs::path folder = fs::path(flag).lexically_normal();
    if (!fs::is_directory(folder, ec)) {
      problem = "no mod folder at " + flag;
      return std::nullopt;
    }
    // A flag such as "extra/" keeps its closing slash when normalised, which leaves the filename
    // empty, so the name comes from the parent path: "extra".
    const std::string name = (folder.filename().empty() ? folder.parent_path() : folder).filename().string();
    mods.push_back({folder, name, "--mod"});
  }
  std::set<std::string> names;
  for (const Mod& mod : mods) {
    if (!names.insert(mod.name).second) {
      problem = "two mods are named \"" + mod.name + "\": problems and demos could not tell them apart";
      return std::nullopt;
    }
  }
  return mods;
}

std::vector<engine::ContentLibrary::Overlay> Overlays(const std::vector<Mod>& mods) {
  std::vector<engine::ContentLibrary::Overlay> overlays;
  for (const Mod& mod : mods) overlays.push_back({mod.folder, mod.name});
  return overlays;
}

std::string ModsText(const std::vector<Mod>& mods) {
  if (mods.empty()) return "none";
  std::string text;
  for (const Mod& mod : mods) text += (text.empty() ? "" : ", ") + mod.name + " (" + mod.origin + ")";
  return text;
}

}  // namespace app
