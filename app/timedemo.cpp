/*
 * Loads the recorded run that the benchmark replays and names the processor it runs on.
 * OpenTimedemo loads the demo, compares its version and content digest with this program's, then
 * lays its adverts: a failed load or advert step returns nothing, while a mismatch only prints a
 * warning.
 */
#include "app/timedemo.h"

#include <fstream>
#include <ostream>
#include <thread>

#include "app/content_digest.h"
#include "app/demo_session.h"
#include "app/game_start.h"

namespace app {

std::optional<Demo> OpenTimedemo(const RunContent& content, std::ostream& err) {
  const std::filesystem::path file = std::filesystem::path(content.dir) / kTimedemoFile;
  std::string problem;
  std::optional<Demo> demo = LoadDemo(file, problem);
  if (!demo) {
    err << "undercroft: the benchmark replays " << file.string() << ": " << problem << "\n";
    return std::nullopt;
  }
  const std::string digest = ContentDigest(content.folders(), problem);
  if (demo->start.version != UC_VERSION || demo->start.contentDigest != digest) {
    err << "undercroft: warning: the timedemo was recorded by version " << demo->start.version << " on content "
        << demo->start.contentDigest << ", this is " << UC_VERSION << " on " << digest
        << ": it plays as a workload, but expect another state hash (bench/README.md says how to record it anew)\n";
  }
  // The recording's adverts behave as they did when it was made, or the run would take another turn.
  if (!LayDemoAdverts(*demo, file.string(), err)) return std::nullopt;
  return demo;
}

std::string MachineLine() {
  std::string cpu = "an unknown processor";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("model name")) {
      // The name starts two characters past the colon, so "model name : X" gives "X". The bound
      // keeps substr from throwing on a line that ends at the colon.
      const size_t colon = line.find(':');
      if (colon != std::string::npos && colon + 2 <= line.size()) cpu = line.substr(colon + 2);
      break;
    }
  }
  // The count is of hardware threads, and the standard lets it be 0 when unknown.
  return cpu + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores";
}

}  // namespace app
