#include "app/window_run.h"

#include <ostream>

#include "app/game_start.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "render/window_game.h"

namespace app {

std::optional<int> RunInWindow(const Options& options, std::chrono::steady_clock::time_point launched,
                               std::ostream& out, std::ostream& err) {
  std::optional<StartedGame> game = StartGame(options, err);
  if (!game) return 2;
  render::WindowGameOptions window;
  window.window.width = options.width;
  window.window.height = options.height;
  window.window.fullscreen = options.fullscreen.value_or(false);
  window.frames = options.frames;
  window.fpsCap = options.fpsCap;
  window.screenshot = options.screenshot;
  window.frameStats = options.frameStats;
  window.launched = launched;
  out << "undercroft: scene \"" << game->scene << "\" in a window, seed " << game->seed << "\n";
  return render::RunWindowGame(*game->world, window, out, err);
}

}  // namespace app
