#pragma once

#include <cstdint>
#include <string>

namespace engine {

class World;

// A digest of every live object: name, tag, layer, active flag, local transform and every declared
// field of every component (but those that only place a widget on a screen of another shape), in
// hierarchy order (kept-alive objects first). Two runs that agree on it agree on the state of the
// game; it is how replays of a seed are checked.
uint64_t StateHash(const World& world);
std::string FormatHash(uint64_t hash);

}  // namespace engine
