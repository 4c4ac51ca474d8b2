#include "render/window_game.h"

#include <SDL.h>

#include <ostream>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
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

// The frame rate to hold: the player's cap, else the game's target; none where neither asks.
int PacedRate(const engine::World& world, const WindowGameOptions& options) {
  if (options.fpsCap) return *options.fpsCap;
  return world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : 0;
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
  if (options.frameStats) renderer->MeasureGpuTime();
  std::unique_ptr<ControlSink> controls = RigControlSink(world);
  InputDevices input(*window, *controls);

  std::unique_ptr<AudioDevice> audio;
  FrameStats stats;
  FramePacer pacer;
  Picture lastPicture;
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
    // The picture of the last frame is the one kept; an endless run keeps the latest.
    if (wantPicture && (!options.frames || frame + 1 == *options.frames)) {
      lastPicture = ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
    }
    drawMs += Ms(Clock::now() - start);
  };

  Clock::time_point previous = Clock::now();
  int64_t deltaNs = engine::Time::kNanosecondsPerSecond / 60;
  while (!world.quitRequested() && (!options.frames || frame < *options.frames)) {
    const Clock::time_point frameStart = Clock::now();
    if (!input.Poll(world, static_cast<float>(engine::Time::ToSeconds(deltaNs)))) world.RequestQuit();
    if (world.quitRequested()) break;

    drawMs = 0;
    if (options.beforeFrame) options.beforeFrame(static_cast<uint64_t>(frame) + 1, window->pointSize());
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
        << window->drawableWidth() << "x" << window->drawableHeight() << " pixels, vsync "
        << (window->vsync() ? "on" : "off") << ", paced to " << PacedRate(world, options) << " fps, scene drawn at "
        << renderer->sceneWidth() << "x" << renderer->sceneHeight() << "\n";
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.1f ms after start\n", startupMs);
    out << line;
    stats.Print(out);
  }
  return status;
}

}  // namespace render
