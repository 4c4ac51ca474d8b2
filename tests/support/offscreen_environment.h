#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// The game program drawing offscreen, as on a machine without a display.
inline std::vector<std::string> OffscreenEnvironment() {
  std::vector<std::string> env = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"};
#ifdef UC_MESA_DRIVER
  // Mesa's driver stays loaded to the end, so the leak check sees its memory as still in use; the
  // sanitizer then has to accept a library loaded before its own runtime.
  env.push_back(std::string("LD_PRELOAD=") + UC_MESA_DRIVER);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
#endif
  return env;
}

}  // namespace testing_support
