#include "render/window_game.h"

#include <SDL.h>

#include <ostream>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/menus/player_options.h"
#include "render/audio_device.h"
#include "render/frame/frame_pacer.h"
#include "render/frame/frame_stats.h"
#include "render/frame/screenshot.h"
#include "render/input/input_devices.h"
#include "render/input/rig_control_sink.h"
#include "render/renderer.h"

namespace render {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The frame rate to hold: the command line's cap, else the one stored in the options, else the
// game's target; none where neither asks.
int PacedRate(engine::World& world, const WindowGameOptions& options) {
  if (options.fpsCap) return *options.fpsCap;
  if (world.settings().HasKey(game::kFrameCapKey)) return game::ReadPlayerOptions(world.settings()).frameCap;
  return world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : 0;
}

// The window follows the stored full-screen and vsync options when they change (the options'
// toggles, F11, Alt+Enter), so a mode the command line chose holds until the player picks another.
class WindowOptionsFollower {
public:
  WindowOptionsFollower(engine::World& world, Window& window)
      : world_(world), window_(window), seen_(game::ReadPlayerOptions(world.settings())) {}

  void Follow() {
    const game::PlayerOptions stored = game::ReadPlayerOptions(world_.settings());
    if (stored.fullscreen != seen_.fullscreen) window_.SetFullscreen(stored.fullscreen);
    if (stored.vsync != seen_.vsync) window_.SetVsync(stored.vsync);
    seen_ = stored;
  }

private:
  engine::World& world_;
  Window& window_;
  game::PlayerOptions seen_;
};

}  // namespace

std::optional<int> RunWindowGame(engine::World& world, const WindowGameOptions& options, std::ostream& out,
                                 std::ostream& err) {
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options.window, error);
  if (!window) {
    err << "undercroft: " << error << "\n";
    return std::nullopt;
  }
  std::unique_ptr<Renderer> renderer = Renderer::Create(error);
  if (!renderer) {
    err << "undercroft: " << error << "\n";
    return 2;
  }
  if (options.frameStats) renderer->MeasureGpuTime();
  std::unique_ptr<ControlSink> controls = RigControlSink(world);
  InputDevices input(*window, *controls);
  WindowOptionsFollower follower(world, *window);

  std::unique_ptr<AudioDevice> audio;
  FrameStats stats;
  FramePacer pacer;
  bool firstFrameDrawn = false;
  double startupMs = 0;
  double drawMs = 0;
  int frame = 0;
  const bool wantPicture = !options.screenshot.empty();

  world.renderHook = [&]() {
    const Clock::time_point start = Clock::now();
    renderer->Draw(world, window->pointSize(), window->drawableWidth(), window->drawableHeight(), input.pointerLook());
    if (double sceneMs = 0, uiMs = 0; options.frameStats && renderer->gpuTimes(sceneMs, uiMs)) {
      stats.RecordGpu(sceneMs, uiMs);
    }
    drawMs += Ms(Clock::now() - start);
  };

  Clock::time_point previous = Clock::now();
  int64_t deltaNs = engine::Time::kNanosecondsPerSecond / 60;
  const auto stopped = [&] { return world.quitRequested() || (options.stopRequested && options.stopRequested()); };
  while (!stopped() && (!options.frames || frame < *options.frames)) {
    const Clock::time_point frameStart = Clock::now();
    // A script's keys are queued before the devices are polled, so they reach the frame they name.
    if (options.beforeFrame) options.beforeFrame(static_cast<uint64_t>(frame) + 1, window->pointSize());
    if (!input.Poll(world, static_cast<float>(engine::Time::ToSeconds(deltaNs)))) world.RequestQuit();
    if (stopped()) break;
    follower.Follow();

    drawMs = 0;
    world.RunFrame(deltaNs);
    const Clock::time_point swapStart = Clock::now();
    window->Swap();
    drawMs += Ms(Clock::now() - swapStart);
    const double workMs = Ms(Clock::now() - frameStart);
    if (!firstFrameDrawn) {
      firstFrameDrawn = true;
      startupMs = Ms(Clock::now() - options.launched);
      // The sound card opens once the first picture is up: probing a machine's sound system can
      // take a tenth of a second, and the sounds already playing carry over to it.
      audio = AudioDevice::Open(engine::AudioSystem::Of(world), error);
      if (!audio) err << "undercroft: " << error << "; playing without sound\n";
    }
    ++frame;
    pacer.Wait(PacedRate(world, options));
    const Clock::time_point now = Clock::now();
    stats.Record(workMs - drawMs, drawMs, Ms(now - frameStart));
    deltaNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - previous).count();
    previous = now;
  }
  world.renderHook = nullptr;
  // However the run ended (its frames done, the game or the autopilot quitting, the window closed,
  // a signal), the world is drawn once more as it stands, which is the last frame shown, and that
  // picture is kept: nothing has changed it since.
  Picture lastPicture;
  if (wantPicture) {
    renderer->Draw(world, window->pointSize(), window->drawableWidth(), window->drawableHeight(), input.pointerLook());
    lastPicture = ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  world.Quit();

  int status = 0;
  if (wantPicture) {
    if (!WritePng(lastPicture, options.screenshot, error)) {
      err << "undercroft: " << error << "\n";
      status = 2;
    } else {
      out << "screenshot: " << options.screenshot << " (" << lastPicture.width << "x" << lastPicture.height << ")\n";
    }
  }
  if (options.frameStats) {
    out << "window: " << window->videoDriver() << ", " << window->glRenderer() << ", "
        << window->drawableWidth() << "x" << window->drawableHeight() << " pixels, "
        << (window->fullscreen() ? "full screen" : "windowed") << ", vsync " << (window->vsync() ? "on" : "off") << ", paced to " << PacedRate(world, options) << " fps, scene drawn at "
        << renderer->sceneWidth() << "x" << renderer->sceneHeight() << "\n";
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.1f ms after start\n", startupMs);
    out << line;
    stats.Print(out);
  }
  return status;
}

}  // namespace render
