#pragma once

// A picture of the world as it stands, drawn on an offscreen surface: how a run without a window
// takes its screenshot.

#include <optional>
#include <string>

#include "render/frame/screenshot.h"

namespace engine {
class World;
}

namespace render {

// The world drawn once at width × height; none, with the reason in `error`, when no offscreen
// surface or renderer could be made on this machine.
std::optional<Picture> DrawOffscreenPicture(engine::World& world, int width, int height, std::string& error);

}  // namespace render
