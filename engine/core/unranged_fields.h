#pragma once

// Every number content can set declares the range it may take, beside the field
// (`v("maxParticles", maxParticles, Range(0, 10000))`), so the loader refuses the rest. This finds
// the fields that forgot to: ints, floats, vectors, lists of them and the number fields of
// records, on every registered component and asset type and on the Transform every object has.
// Enumerations, bools, colours, rotations and layer masks take no range.

#include <string>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine {

// "ParticleSystem.maxParticles", "AudioClip.layers[].frequency", ... in registry order.
std::vector<std::string> UnrangedNumberFields(const TypeRegistry& registry);

}  // namespace engine
