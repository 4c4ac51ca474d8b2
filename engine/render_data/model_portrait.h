#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class GameObject;

// A picture of a model drawn from its own meshes and materials, without a graphics device: the
// model's drawn parts are projected square-on from the front, turned a little so its shape reads,
// lit from above and to the side, edged by each material's rim, and outlined in `outline` over a
// clear background. Its upper part (head and shoulders) fills the picture's width or height,
// whichever it meets first, centred across with the top of its head at the top. `rgba` receives
// width × height pixels, rows bottom to top.
void PaintModelPortrait(const GameObject& model, int width, int height, Color outline, std::vector<uint8_t>& rgba);

}  // namespace engine
