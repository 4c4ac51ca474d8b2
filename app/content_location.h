#pragma once

#include <string>

namespace app {

// Where the game's content is when --content does not say: beside the program as installed
// (<prefix>/bin/undercroft reads <prefix>/share/undercroft/content), else the source tree's
// content folder the program was built from.
std::string DefaultContentDir();

}  // namespace app
