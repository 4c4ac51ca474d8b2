#pragma once

// The game's own content for the benchmarks that play it: its types registered and its folder
// opened once for the whole run.

#include <cstdint>

#include "engine/content/content_library.h"
#include "engine/core/world.h"

namespace bench {

engine::ContentLibrary& GameContent();
// A world's options over the game's content, with the shared random source seeded.
engine::WorldOptions GameWorldOptions(uint64_t seed);
// A template of the game's content by name; null when there is none.
engine::GameObject* GameTemplate(const char* name);

}  // namespace bench
