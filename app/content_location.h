#pragma once

#include <string>

namespace app {

// Where the game's content is when --content does not say: beside the program, in
// ../share/undercroft/content. An installed program (<prefix>/bin/undercroft) finds the installed
// content there; a build folder has the same layout, with that folder linked to the source tree's
// content, so no path of the building machine is compiled into the program.
std::string DefaultContentDir();

}  // namespace app
