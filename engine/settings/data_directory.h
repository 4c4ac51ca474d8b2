#pragma once

#include <filesystem>

namespace engine {

// The folder of the game's stored data: `override` when non-empty, else $UNDERCROFT_DATA_DIR when set
// and non-empty, else $XDG_DATA_HOME/undercroft when XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/undercroft (the home from the user database when HOME is unset or empty; an
// empty path if there is no home at all). Does not create it.
std::filesystem::path ResolveDataDirectory(const std::filesystem::path& override = {});

inline constexpr const char* kSettingsFileName = "settings.db";

}  // namespace engine
