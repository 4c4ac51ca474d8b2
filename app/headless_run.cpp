#include "app/headless_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/autopilot.h"
#include "app/content_check.h"
#include "app/content_digest.h"
#include "app/content_location.h"
#include "app/demo_session.h"
#include "app/floor_scene_check.h"
#include "app/game_start.h"
#include "app/input_script.h"
#include "app/state_dump.h"
#include "app/stop_signal.h"
#include "engine/content/content_library.h"
#include "engine/core/state_hash.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/render_data/camera.h"
#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/run_summary.h"
#include "game/register_game_types.h"

namespace app {

namespace {

void PrintErrors(const std::vector<engine::ContentError>& errors, std::ostream& err) {
  for (const engine::ContentError& e : errors) err << e.ToString() << "\n";
}

// The run being played, else the last one that ended in this run of the program, else the one
// stored by an earlier session: its seed is what replays it.
void PrintRunSummary(engine::World& world, std::ostream& out, std::ostream& err) {
  game::RunSummary& summary = game::RunSummary::Of(world);
  std::optional<game::RunRecord> record = summary.current(game::GameManager::instance());
  if (!record) record = summary.lastEnded();
  const char* prefix = "run summary: ";
  if (!record) {
    std::string problem;
    record = game::LoadLastRun(world.settings(), problem);
    if (!problem.empty()) err << "undercroft: " << problem << "; it is not shown, and the next run to end replaces it\n";
    prefix = "last stored run summary: ";
  }
  if (!record) {
    out << "run summary: no run was played\n";
    return;
  }
  for (const std::string& line : game::RunSummaryLines(*record)) out << prefix << line << "\n";
}

#ifdef UC_SANITIZER_CANARY
// Reads one element past a heap block: the address sanitizer must stop the run here.
void SanitizerCanary() {
  std::vector<int> block(4, 0);
  volatile size_t past = block.size();
  volatile int read = block.data()[past];
  (void)read;
}
#endif

}  // namespace

void SetMainCameraAspect(engine::World& world, float aspect) {
  world.VisitObjects([aspect](engine::GameObject& object) {
    if (!object.activeInHierarchy() || !object.CompareTag("MainCamera")) return true;
    auto* camera = object.GetComponent<engine::Camera>();
    if (!camera || !camera->enabled()) return true;
    camera->SetAspect(aspect);
    return false;
  });
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const ScreenshotWriter& writeScreenshot) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  game::RegisterGameTypes(engine::TypeRegistry::Global());

  std::optional<InputScript> script;
  if (!options.inputsFile.empty()) {
    std::string problem;
    script = InputScript::Load(options.inputsFile, problem);
    if (!script) {
      err << "undercroft: " << problem << "\n";
      return 2;
    }
  }

  std::optional<RunContent> located = LocateRunContent(options, err);
  if (!located) return 2;
  // A replay plays its demo.
  std::optional<Demo> demo;
  if (!options.playDemoFile.empty()) {
    demo = OpenDemoToPlay(options, *located, err);
    if (!demo) return 2;
  }
  if (demo) script = demo->script;
  // The whole content is checked before the game starts, as undercroft-validate checks it, so a
  // broken scene or template is found now and not when a run first reaches it; a check passed
  // before on the same content is not made again.
  std::string digestProblem;
  const std::string digest = ContentDigest(located->folders(), digestProblem);
  StartCheck check;
  std::unique_ptr<engine::ContentLibrary> content = OpenCheckedContent(options, *located, digest, check, err);
  if (!content) return 2;

  const std::string scene = demo                    ? demo->start.scene
                            : options.scene.empty() ? content->project().firstScene
                                                    : options.scene;
  if (!content->HasScene(scene)) {
    err << "undercroft: no scene named \"" << scene << "\" (scenes:";
    for (const std::string& name : content->sceneNames()) err << " \"" << name << "\"";
    err << ")\n";
    return 2;
  }
  // Every scene was built without an error by the content check (now or on a start before on the
  // same content), so a broken one has been refused already, before the settings are opened.
  // Floors that break the builder's rules still build and play; say what they leave out.
  PrintGameWarnings(check.warnings, err);

  // A replay starts from the settings its run started from, and never touches the player's.
  std::unique_ptr<engine::SettingsStore> settings = OpenRunSettings(options, demo ? &*demo : nullptr, err);
  const uint64_t seed = RunSeed(options, demo ? &*demo : nullptr);
  // Every run of the player's is recorded; a replay is not.
  std::unique_ptr<DemoRecorder> recorder;
  if (!demo) {
    if (digest.empty()) err << "undercroft: no demo of this run: " << digestProblem << "\n";
    if (!digest.empty()) {
      recorder = RecordDemo(options, DescribeStart(digest, *located, seed, scene, options, *settings), err);
    }
  }
  engine::WorldOptions worldOptions;
  worldOptions.seed = seed;
  worldOptions.scenes = content.get();
  worldOptions.project = content->project();
  worldOptions.settings = std::move(settings);
  engine::World world(std::move(worldOptions));

  if (!world.LoadSceneNow(scene)) {
    PrintErrors(world.lastLoadErrors(), err);
    err << "undercroft: scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }
  RememberStartCheck(check);

  if (recorder) recorder->Listen(world);
  const int frames = demo               ? std::min(DemoFrames(*demo), options.frames.value_or(kMaxFrames))
                     : options.frames   ? *options.frames
                     : options.autopilot ? kAutopilotFrameLimit
                                         : kDemoFrames;
  std::optional<Autopilot> autopilot;
  if (options.autopilot) autopilot.emplace(seed, options.autopilotStopFloor);
  const char* note = options.frames || demo ? ""
                     : options.autopilot ? " at most (the autopilot plays until the run ends)"
                                         : " (a short demo; --frames N runs longer)";
  if (!located->mods.empty()) out << "undercroft: mods in use: " << ModsText(located->mods) << "\n";
  out << "undercroft: headless run of scene \"" << scene << "\", " << frames << " frames of 1/60 s, seed " << seed << note
      << (options.daily.empty() ? "" : ", the daily run of " + options.daily)
      << "\n";

  // Clicks land where a window of the asked size would put the buttons.
  const engine::Vector2 screen = demo ? engine::Vector2{static_cast<float>(demo->start.width),
                                                        static_cast<float>(demo->start.height)}
                                      : engine::Vector2{static_cast<float>(options.width),
                                                        static_cast<float>(options.height)};
  // The camera takes the screen's shape as a window's renderer gives it, so a run plays and
  // hashes the same headless and in a window of that size.
  world.renderHook = [&world, aspect = screen.x / screen.y] { SetMainCameraAspect(world, aspect); };
  int ran = 0;
  for (; ran < frames && !world.quitRequested() && !StopSignal(); ++ran) {
    if (script) script->GiveFrame(world, static_cast<uint64_t>(ran) + 1, screen, err);
    if (autopilot) {
      autopilot->GiveFrame(world, screen);
      for (const std::string& line : autopilot->TakeNews()) out << "autopilot: " << line << "\n";
      if (autopilot->finished()) break;
    }
#ifdef UC_SANITIZER_CANARY
    if (ran == 120) SanitizerCanary();
#endif
    world.RunFrame(kHeadlessFrameNs);
  }
  if (recorder) recorder->StopListening();
  world.Quit();
  if (StopSignal()) err << "undercroft: stopped by signal " << StopSignalName() << " after " << ran << " frames\n";
  if (script && script->eventsLeft() > 0 && !demo) {
    err << "undercroft: " << script->eventsLeft() << " input event(s) come after the last frame run and were not given\n";
  }

  char gameTime[32];
  std::snprintf(gameTime, sizeof gameTime, "%.3f", world.time().time());
  out << "ran " << ran << " frames, " << gameTime << " s of game time, scene \"" << world.activeScene().name << "\", "
      << world.objectCount() << " objects\n";
  const std::string stateHash = engine::FormatHash(engine::StateHash(world));
  out << "state hash: " << stateHash << "\n";
  PrintRunSummary(world, out, err);
  if (recorder) {
    recorder->Finish(static_cast<uint64_t>(ran), stateHash);
  }
  bool outputsWritten = true;
  if (!options.dumpStateFile.empty()) {
    std::string problem;
    if (!WriteStateDump(world, options.dumpStateFile, problem)) {
      err << "undercroft: " << problem << "\n";
      outputsWritten = false;
    }
  }
  // Drawn after the state is taken: drawing sets the camera's aspect, which a headless run never
  // changes otherwise, so a run's hash and dump do not depend on whether a picture was asked for.
  if (!options.screenshot.empty()) {
    std::string problem;
    if (!writeScreenshot) problem = "screenshot: this program draws nothing, so no picture was written";
    if (!problem.empty() || !writeScreenshot(world, options, problem)) {
      err << "undercroft: " << problem << "\n";
      outputsWritten = false;
    } else {
      out << "screenshot: " << options.screenshot << " (" << options.width << "x" << options.height << ")\n";
    }
  }
  if (StopSignal()) return 128 + StopSignal();
  if (!outputsWritten) return 2;
  // A run the autopilot found stuck, or with no way on, fails: soak runs and tests see it.
  constexpr int kAutopilotStuck = 3;
  if (autopilot && autopilot->stuck()) return kAutopilotStuck;
  return demo ? CheckDemoEnd(*demo, options, ran, stateHash, out, err) : 0;
}

}  // namespace app
