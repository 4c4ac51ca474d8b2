/*
 * Ties demos to a run's start and finish. For a replay, OpenDemoToPlay loads the demo and compares
 * it with the running game, DemoFrames gives the length to play and CheckDemoEnd judges the
 * outcome; for a new run, DescribeStart gathers the starting state and RecordDemo opens a file for
 * it. A demo that cannot replay comes back as none, and a failed recording as a null recorder,
 * which the caller must allow for.
 */
#include "app/demo_session.h"

#include <algorithm>
#include <ostream>

#include "app/content_digest.h"
#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "services/simulated_advertising.h"

namespace app {

std::optional<Demo> OpenDemoToPlay(const Options& options, const RunContent& content, std::ostream& err) {
  std::string problem;
  std::optional<Demo> demo = LoadDemo(options.playDemoFile, problem);
  if (!demo) {
    err << "undercroft: " << problem << "\n";
    return std::nullopt;
  }
  // The version must match exactly, since the same input may play differently in changed code.
  if (demo->start.version != UC_VERSION) {
    err << "undercroft: " << options.playDemoFile << " was recorded by version " << demo->start.version
        << " of the game, this is " << UC_VERSION << ": it cannot replay here\n";
    return std::nullopt;
  }
  std::vector<std::string> mods;
  for (const Mod& mod : content.mods) mods.push_back(mod.name);
  // Names are compared in order, so the same mods laid in another order are refused too. Checking
  // this before the digest lets the message name the mods rather than show two unlike digests.
  if (demo->start.mods != mods) {
    auto list = [](const std::vector<std::string>& names) {
      std::string text;
      for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
      return text.empty() ? std::string("no mods") : "the mods " + text;
    };
    err << "undercroft: " << options.playDemoFile << " was recorded with " << list(demo->start.mods)
        << ", this run has " << list(mods) << ": it cannot replay here\n";
    return std::nullopt;
  }
  const std::string digest = ContentDigest(content.folders(), problem);
  if (digest.empty()) {
    err << "undercroft: " << problem << "\n";
    return std::nullopt;
  }
  if (demo->start.contentDigest != digest) {
    err << "undercroft: " << options.playDemoFile << " was recorded with other content (digest "
        << demo->start.contentDigest << ", this content's is " << digest << "): it cannot replay here\n";
    return std::nullopt;
  }
  // Comes last because it changes a setting of the whole program: a demo refused above leaves the
  // advert mode as it was.
  if (!LayDemoAdverts(*demo, options.playDemoFile, err)) return std::nullopt;
  return demo;
}

bool LayDemoAdverts(const Demo& demo, const std::string& file, std::ostream& err) {
  std::optional<services::AdvertMode> adverts;
  if (!demo.start.adverts.empty()) {
    adverts = services::AdvertMode::Parse(demo.start.adverts);
    if (!adverts) {
      err << "undercroft: " << file << ": unknown advert mode \"" << demo.start.adverts << "\"\n";
      return false;
    }
  }
  // An empty optional is passed on too, so a mode set earlier does not carry over into a demo that
  // names none.
  services::AdvertMode::SetForProgram(adverts);
  return true;
}

DemoStart DescribeStart(const std::string& contentDigest, const RunContent& content, uint64_t seed, const std::string& scene,
                        const Options& options, const engine::SettingsStore& settings) {
  DemoStart start;
  start.version = UC_VERSION;
  start.contentDigest = contentDigest;
  start.seed = seed;
  start.scene = scene;
  for (const Mod& mod : content.mods) start.mods.push_back(mod.name);
  start.width = options.width;
  start.height = options.height;
  // Without a mode `adverts` stays empty and DemoHeaderText writes no line for it. On replay the
  // text goes through AdvertMode::Parse, so ToString must produce words that Parse accepts.
  if (auto mode = services::AdvertMode::ForProgram()) start.adverts = mode->ToString();
  for (const auto& [key, value] : settings.entries()) start.settings.emplace_back(key, value);
  return start;
}

std::unique_ptr<DemoRecorder> RecordDemo(const Options& options, const DemoStart& start, std::ostream& err) {
  std::string problem;
  const std::string label = options.daily.empty() ? "" : "daily-" + options.daily;
  auto recorder = DemoRecorder::Start(engine::ResolveDataDirectory(options.dataDir), start, label, problem);
  if (!recorder) err << "undercroft: " << problem << "\n";
  return recorder;
}

int DemoFrames(const Demo& demo) {
  const uint64_t frames = demo.end ? demo.end->frames : demo.lastEventFrame;
  // The cap is applied in 64 bits, before the cast could cut a huge count down to a wrong int. A
  // cut demo without events gives 0.
  return static_cast<int>(std::min<uint64_t>(frames, static_cast<uint64_t>(kMaxFrames)));
}

int CheckDemoEnd(const Demo& demo, const Options& options, int frames, const std::string& stateHash,
                 std::ostream& out, std::ostream& err) {
  if (!demo.end) {
    out << "demo: " << options.playDemoFile << " ends at frame " << frames
        << " without its end line (the run was cut short): played to its end, with no state hash to check\n";
    return 0;
  }
  // Both must agree: an equal hash after another number of frames still counts as a difference.
  if (static_cast<uint64_t>(frames) == demo.end->frames && stateHash == demo.end->stateHash) {
    out << "demo: replayed " << frames << " frames to the recorded state hash " << stateHash << "\n";
    return 0;
  }
  err << "undercroft: the replay of " << options.playDemoFile << " reached state hash " << stateHash << " after "
      << frames << " frames; the run recorded reached " << demo.end->stateHash << " after " << demo.end->frames
      << ": it played differently\n";
  return kExitDemoDiffers;
}

}  // namespace app
