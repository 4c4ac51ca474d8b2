#pragma once

// The game's icon, drawn from code so no picture file is needed: a torch-lit stone arch on a dark
// tile. The window shows it, and the build writes it as the desktop icon.

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// RGBA, 8 bits a channel, rows top to bottom, `size` × `size` pixels.
std::vector<uint8_t> DrawWindowIcon(int size);
// The icon as a PNG file; false when it cannot be written.
bool WriteWindowIconPng(const std::string& path, int size);

}  // namespace render
