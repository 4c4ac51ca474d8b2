#include "render/window_game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/menus/player_options.h"
#include "render/audio_device.h"
#include "render/frame/frame_pacer.h"
#include "render/frame/frame_stats.h"
#include "render/frame/playback_control.h"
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
// toggles, F11, Alt+Enter), so a mode the command line chose holds until the player picks another;
// the scene's resolution follows the stored scale from the first frame on.
class WindowOptionsFollower {
public:
  WindowOptionsFollower(engine::World& world, Window& window, Renderer& renderer)
      : world_(world), window_(window), renderer_(renderer), seen_(game::ReadPlayerOptions(world.settings())) {}

  void Follow() {
    const game::PlayerOptions stored = game::ReadPlayerOptions(world_.settings());
    if (stored.fullscreen != seen_.fullscreen) window_.SetFullscreen(stored.fullscreen);
    if (stored.vsync != seen_.vsync) window_.SetVsync(stored.vsync);
    renderer_.SetSceneScale(static_cast<float>(stored.resolutionScale) / 100.0f);
    seen_ = stored;
  }

private:
  engine::World& world_;
  Window& window_;
  Renderer& renderer_;
  game::PlayerOptions seen_;
};

// World frames one picture may run at normal speed before the game slows down instead.
constexpr int64_t kMaxStepsPerPicture = 4;

// The viewer's keys of a playback; the window's devices are not read, so nothing the viewer does
// reaches the recorded run. False when the viewer closed the window.
bool PollPlayback(PlaybackControl* playback, std::ostream& out) {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    if (playback && playback->Handle(event)) out << playback->Describe() << "\n" << std::flush;
  }
  return open;
}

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
  if (options.glRenderer) *options.glRenderer = window->glRenderer();
  if (options.frameStats) renderer->MeasureGpuTime();
  std::unique_ptr<ControlSink> controls = RigControlSink(world);
  InputDevices input(*window, *controls);
  WindowOptionsFollower follower(world, *window, *renderer);
  follower.Follow();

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

  // Game time owed by real time and not yet stepped; the first picture is owed at once.
  Clock::time_point previous = Clock::now();
  int64_t owedNs = options.stepNs;
  PlaybackControl playback;
  bool drawThisFrame = false;
  const auto drawHook = world.renderHook;
  world.renderHook = [&]() {
    if (drawThisFrame) drawHook();
  };
  const auto stopped = [&] { return world.quitRequested() || (options.stopRequested && options.stopRequested()); };
  while (!stopped() && (!options.frames || frame < *options.frames)) {
    const Clock::time_point frameStart = Clock::now();
    const int64_t sinceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(frameStart - previous).count();
    previous = frameStart;
    if (options.timedemo) {
      // One frame a picture, as fast as it goes; nothing of the viewer's reaches the recorded run.
      if (!PollPlayback(nullptr, out)) world.RequestQuit();
      owedNs = options.stepNs;
    } else if (options.playback) {
      if (!PollPlayback(&playback, out)) world.RequestQuit();
      owedNs += static_cast<int64_t>(static_cast<double>(sinceNs) * playback.speed());
    } else {
      if (!input.Poll(world, static_cast<float>(engine::Time::ToSeconds(sinceNs)))) world.RequestQuit();
      owedNs += sinceNs;
    }
    if (stopped()) break;
    follower.Follow();

    const int64_t most = kMaxStepsPerPicture * std::max<int64_t>(1, static_cast<int64_t>(playback.speed()));
    int64_t steps = std::min(owedNs / options.stepNs, most);
    if (options.frames) steps = std::min<int64_t>(steps, *options.frames - frame);
    if (steps == 0) {
      // Nothing is due: wait for the next step (or, paused, for the viewer) rather than redraw.
      const int64_t waitNs = playback.paused() ? 10'000'000 : options.stepNs - owedNs;
      std::this_thread::sleep_for(std::chrono::nanoseconds(std::max<int64_t>(waitNs, 0)));
      continue;
    }
    // Owed time past what a picture may run is dropped: the game slows down instead.
    owedNs = std::min(owedNs - steps * options.stepNs, options.stepNs);

    drawMs = 0;
    for (int64_t step = 0; step < steps && !stopped(); ++step) {
      drawThisFrame = step + 1 == steps;
      // A script's keys queued here reach the game through the devices' next poll.
      if (options.beforeFrame) options.beforeFrame(static_cast<uint64_t>(frame) + 1, window->pointSize());
      if (world.quitRequested()) break;
      world.RunFrame(options.stepNs);
      ++frame;
    }
    const Clock::time_point swapStart = Clock::now();
    window->Swap();
    const Clock::duration swap = Clock::now() - swapStart;
    drawMs += Ms(swap);
    if (options.frameShown) {
      options.frameShown({renderer->lastSceneNs(), renderer->lastUiNs(),
                          std::chrono::duration_cast<std::chrono::nanoseconds>(swap).count()});
    }
    const double workMs = Ms(Clock::now() - frameStart);
    if (!firstFrameDrawn) {
      firstFrameDrawn = true;
      startupMs = Ms(Clock::now() - options.launched);
      // The sound card opens once the first picture is up: probing a machine's sound system can
      // take a tenth of a second, and the sounds already playing carry over to it. A timedemo
      // runs faster than real time, so it plays silently, as a headless run does.
      if (!options.timedemo) {
        audio = AudioDevice::Open(engine::AudioSystem::Of(world), error);
        if (!audio) err << "undercroft: " << error << "; playing without sound\n";
      }
    }
    if (!options.timedemo) pacer.Wait(PacedRate(world, options));
    stats.Record(workMs - drawMs, drawMs, Ms(Clock::now() - frameStart));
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
  if (options.beforeQuit) options.beforeQuit();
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
        << (window->fullscreen() ? "full screen" : "windowed") << ", vsync " << (window->vsync() ? "on" : "off")
        << (options.timedemo ? std::string(", unpaced (a timedemo)") : ", paced to " + std::to_string(PacedRate(world, options)) + " fps")
        << ", scene drawn at "
        << renderer->sceneWidth() << "x" << renderer->sceneHeight() << "\n";
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.1f ms after start\n", startupMs);
    out << line;
    stats.Print(out);
  }
  return status;
}

}  // namespace render
