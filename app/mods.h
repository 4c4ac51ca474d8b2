#pragma once

// Mods: folders shaped like the content folder, laid over it file by file. The order is stated
// and fixed: the data folder's mods/ first, each of its folders by name, then every --mod in the
// order given; a later mod's file replaces an earlier one's and the content's.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_library.h"

namespace app {

struct Mod {
  std::filesystem::path folder;
  std::string name;    // the folder's name, which problems and demos show
  std::string origin;  // "mods/" (the data folder's) or "--mod"
};

// The mods of a run, in the order laid. None (with what is wrong in `problem`) when a --mod is not
// a folder or two mods share a name. `dataDir` may be empty: no mods/ is read then.
std::optional<std::vector<Mod>> FindMods(const std::vector<std::string>& modFlags, const std::filesystem::path& dataDir,
                                         std::string& problem);

std::vector<engine::ContentLibrary::Overlay> Overlays(const std::vector<Mod>& mods);
// "recolour (mods/), extra_room (--mod)"; "none" without mods.
std::string ModsText(const std::vector<Mod>& mods);

}  // namespace app
