// Writes the game's icon as PNGs for desktop menus, one a size, in a hicolor theme folder:
// undercroft-icon FOLDER SIZE... writes FOLDER/<size>x<size>/apps/undercroft.png for each size.
// Each size is drawn afresh rather than scaled from one picture, so small icons stay sharp.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "render/window/window_icon.h"

namespace {

constexpr int kLargest = 1024;

// A size from the command line, or 0 when it is not a whole number from 1 to kLargest.
int ParseSize(const std::string& text) {
  int size = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (ec != std::errc() || end != text.data() + text.size() || size < 1 || size > kLargest) return 0;
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: undercroft-icon FOLDER SIZE...\n");
    return 64;
  }
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    const int size = ParseSize(argv[i]);
    if (size == 0) {
      std::fprintf(stderr, "undercroft-icon: \"%s\" is not a size from 1 to %d\n", argv[i], kLargest);
      return 64;
    }
    sizes.push_back(size);
  }
  for (const int size : sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = (folder / "undercroft.png").string();
    if (ec || !render::WriteWindowIconPng(file, size)) {
      std::fprintf(stderr, "undercroft-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
