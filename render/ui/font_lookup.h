#pragma once

// Finding the game's typeface through fontconfig, the desktop's own font lookup: DejaVu Sans Bold
// where the system has it, else the sans fonts fontconfig offers instead, so the game never needs
// to know where a distribution keeps its fonts.

#include <string>
#include <vector>

namespace render {

struct FontFile {
  std::string path;
  int index = 0;  // the face within a font collection file
};

// The scalable font files to try for the game's text, best first. `configFile` empty: the
// system's fontconfig set-up; else that configuration file alone (so a test can offer chosen
// fonts). Empty when fontconfig offers nothing, or its configuration cannot be read.
std::vector<FontFile> FindSansBoldFonts(const std::string& configFile = "");

}  // namespace render
