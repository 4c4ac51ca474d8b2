// Writes the game's icon as a PNG for the desktop menu: undercroft-icon FILE.

#include <cstdio>

#include "render/window/window_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: undercroft-icon FILE.png\n");
    return 64;
  }
  return render::WriteWindowIconPng(argv[1], 256) ? 0 : 1;
}
