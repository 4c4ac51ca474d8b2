/*
 * Runs a started world through the windowed game loop, for ordinary play, demo replay and timed
 * benchmark passes, and writes a picture of a world without a window. A run gathers its input
 * script, world and window settings first, then hands the loop callbacks that feed input before
 * each frame and ask whether a stop signal has arrived. What the world holds when the loop returns
 * is then reported, hashed and compared. The callbacks capture locals by reference, so those
 * locals must outlive the loop call.
 */
#include "app/window_run.h"

#include <ostream>

#include "app/autopilot.h"
#include "app/content_location.h"
#include "app/demo_session.h"
#include "app/frame_meter.h"
#include "app/game_start.h"
#include "app/headless_run.h"
#include "app/input_script.h"
#include "app/state_dump.h"
#include "app/stop_signal.h"
#include "engine/content/content_library.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "render/frame/offscreen_picture.h"
#include "game/menus/player_options.h"
#include "render/input/input_devices.h"
#include "render/window_game.h"

namespace app {

std::optional<int> RunInWindow(const Options& options, std::chrono::steady_clock::time_point launched,
                               std::ostream& out, std::ostream& err) {
  std::optional<InputScript> script;
  if (!options.inputsFile.empty()) {
    std::string problem;
    script = InputScript::Load(options.inputsFile, problem);
    if (!script) {
      err << "undercroft: " << problem << "\n";
      // Failures before the window is tried return 2 rather than an empty optional, because an
      // empty result tells the caller to go on headless.
      return 2;
    }
  }
  std::optional<Demo> demo;
  if (!options.playDemoFile.empty()) {
    std::optional<RunContent> content = LocateRunContent(options, err);
    if (!content) return 2;
    demo = OpenDemoToPlay(options, *content, err);
    if (!demo) return 2;
    // A demo's script replaces one loaded from the inputs file. It is copied, so the demo stays
    // whole for starting the game and for the check at the end.
    script = demo->script;
  }
  if (script) {
    // Key events play through the window's keyboard: a name SDL does not know is refused first.
    for (const InputEvent& event : script->events()) {
      if (event.isKey() && !render::KnownKeyName(event.name)) {
        err << "undercroft: " << options.inputsFile << ":" << event.line << ": no key is named \"" << event.name
            << "\" (keys are named by their place, as SDL names them: W, Return, Left Shift; the mouse's "
               "buttons are Mouse Left, Mouse Right, Mouse Middle, Mouse 4 and Mouse 5)\n";
        return 2;
      }
    }
    script->SetKeySink([](const std::string& key, bool down) { render::PushKeyEvent(key, down); });
  }
  std::optional<StartedGame> game = StartGame(options, demo ? &*demo : nullptr, err);
  if (!game) return 2;
  // The world belongs to `game`, which must stay in scope for as long as this reference and the
  // callbacks below use it.
  engine::World& world = *game->world;
  // Every run of the player's is recorded; a replay is not.
  std::unique_ptr<DemoRecorder> recorder;
  // Without a content digest no recorder is made, so each later use of it tests for null.
  if (!demo && !game->demoStart.contentDigest.empty()) recorder = RecordDemo(options, game->demoStart, err);
  // The command line's window mode is for this launch; the stored options decide otherwise.
  const game::PlayerOptions stored = game::ReadPlayerOptions(world.settings());
  render::WindowGameOptions window;
  window.window.width = options.width;
  window.window.height = options.height;
  window.window.fullscreen = options.fullscreen.value_or(stored.fullscreen);
  window.window.vsync = stored.vsync;
  // A replay runs for the demo's own frame count, and any frame limit in the options is ignored.
  window.frames = demo ? std::optional<int>(DemoFrames(*demo)) : options.frames;
  window.playback = demo.has_value();
  if (demo) {
    // The recording's size overrides the command line's, since the script is given the window size
    // along with each frame.
    window.window.width = demo->start.width;
    window.window.height = demo->start.height;
  }
  window.fpsCap = options.fpsCap;
  window.screenshot = options.screenshot;
  window.frameStats = options.frameStats;
  window.launched = launched;
  std::optional<Autopilot> autopilot;
  if (options.autopilot) autopilot.emplace(game->seed, options.autopilotStopFloor);
  // Each world frame is stepped as a headless run steps it, and given its input in the same order.
  window.stepNs = kHeadlessFrameNs;
  window.beforeFrame = [&](uint64_t frame, engine::Vector2 size) {
    // The script goes first and the autopilot second, so on a frame where both act the autopilot
    // works on a world that already has the script's input.
    if (script) script->GiveFrame(world, frame, size, err);
    if (autopilot) {
      autopilot->GiveFrame(world, size);
      for (const std::string& line : autopilot->TakeNews()) out << "autopilot: " << line << "\n";
      if (autopilot->finished()) world.RequestQuit();
    }
  };
  if (!game->contentFolders.mods.empty()) out << "undercroft: mods in use: " << ModsText(game->contentFolders.mods) << "\n";
  out << "undercroft: scene \"" << game->scene << "\" in a window, seed " << game->seed
      << (options.daily.empty() ? "" : ", the daily run of " + options.daily) << "\n";
  if (recorder) {
    recorder->Listen(world);
    // Listening ends through this hook, but the recording is completed only by Finish below, once
    // the final hash is known.
    window.beforeQuit = [&] { recorder->StopListening(); };
  }
  window.stopRequested = [] { return StopSignal() != 0; };
  std::optional<int> status = render::RunWindowGame(world, window, out, err);
  if (!status) {
    if (recorder) recorder->Discard();  // the run goes on headless, which records its own
    return status;
  }
  // As a headless run ends: the same seed and input give the same hash in either.
  const std::string stateHash = engine::FormatHash(engine::StateHash(world));
  out << "state hash: " << stateHash << "\n";
  if (recorder) {
    // Frame count and hash are the same two figures that CheckDemoEnd is given when a demo is
    // replayed.
    recorder->Finish(world.time().frameCount(), stateHash);
  }
  // The check's result replaces the status, so a replay that fails it also skips the state dump
  // below.
  if (demo && *status == 0) status = CheckDemoEnd(*demo, options, static_cast<int>(world.time().frameCount()), stateHash, out, err);
  if (status && *status == 0 && !options.dumpStateFile.empty()) {
    std::string problem;
    if (!WriteStateDump(world, options.dumpStateFile, problem)) {
      err << "undercroft: " << problem << "\n";
      status = 2;
    }
  }
  // Tested last, so a stopped run still finishes its recording and can write its dump. The signal
  // then overrides whatever status was reached: an interrupt, signal 2, gives 130.
  if (StopSignal()) {
    err << "undercroft: stopped by signal " << StopSignalName() << "\n";
    return 128 + StopSignal();
  }
  return status;
}

TimedemoPlayed PlayTimedemoInWindow(engine::World& world, const TimedemoPass& pass, std::ostream& out, std::ostream& err) {
  // The pass is const and playing a script needs one that can change, hence the copy.
  InputScript script = pass.demo.script;  // each pass gives the input from its first event
  TimedemoPlayed played;
  render::WindowGameOptions window;
  window.window.width = pass.demo.start.width;
  window.window.height = pass.demo.start.height;
  window.window.fullscreen = false;
  window.window.vsync = false;  // the frames go as fast as they are drawn
  window.frames = pass.frames;
  window.stepNs = kHeadlessFrameNs;
  window.timedemo = true;
  window.screenshot = pass.screenshot;
  window.frameStats = pass.frameStats;
  // The loop writes through this pointer into the result, so `played` has to be declared before
  // the loop runs and outlive it.
  window.glRenderer = &played.glRenderer;
  window.stopRequested = [] { return StopSignal() != 0; };
  window.beforeFrame = [&](uint64_t frame, engine::Vector2 size) {
    script.GiveFrame(world, frame, size, err);
    // The meter starts after the input is given, which keeps the script's own cost out of the
    // measured frame.
    if (pass.meter) pass.meter->Begin();
  };
  window.frameShown = [&](const render::DrawingTimes& drawing) {
    if (pass.meter) pass.meter->End({drawing.sceneNs, drawing.uiNs, drawing.presentNs});
  };
  const std::optional<int> status = render::RunWindowGame(world, window, out, err);
  if (!status) {
    err << "undercroft: the benchmark in the window needs a window, and none could be opened\n";
    played.status = 2;
    return played;
  }
  played.status = *status;
  played.frames = static_cast<int>(world.time().frameCount());
  return played;
}

bool WriteOffscreenScreenshot(engine::World& world, const Options& options, std::string& error) {
  std::optional<render::Picture> picture = render::DrawOffscreenPicture(world, options.width, options.height, error);
  if (!picture) {
    // The old text of `error` is read before the assignment replaces it, so the underlying cause
    // survives inside the parentheses.
    error = "screenshot: nothing can be drawn without a window here (" + error + "), so no picture was written";
    return false;
  }
  return render::WritePng(*picture, options.screenshot, error);
}

}  // namespace app
