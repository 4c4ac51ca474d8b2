#pragma once

// What a run does about demos, the same in the window and headless: a run of the player's records
// one (demo_recorder.h); a run with --play-demo replays one, after checking that it was made by
// this version on this content, and checks where it ends.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/demo_file.h"
#include "app/demo_recorder.h"
#include "app/game_start.h"

namespace engine {
class SettingsStore;
}

namespace app {

// The demo --play-demo names, checked against this game and `contentDir`; none (said on `err`)
// when it cannot replay here. Lays the demo's advert mode over the program's.
std::optional<Demo> OpenDemoToPlay(const Options& options, const RunContent& content, std::ostream& err);

// Lays the demo's advert mode over the program's (none: the stored keys decide, as in its run);
// false (said on `err`, naming `file`) when the game knows no such mode.
bool LayDemoAdverts(const Demo& demo, const std::string& file, std::ostream& err);

// What a new run starts from, for its demo: the stored settings before the world reads them.
DemoStart DescribeStart(const std::string& contentDigest, const RunContent& content, uint64_t seed, const std::string& scene,
                        const Options& options, const engine::SettingsStore& settings);

// A recorder in the data folder; none (said on `err`, the run goes on) when it cannot write there.
std::unique_ptr<DemoRecorder> RecordDemo(const Options& options, const DemoStart& start, std::ostream& err);

// The frames a replay runs: to the recorded end, or to the last event of a demo cut short.
int DemoFrames(const Demo& demo);

// After a replay of `frames` frames reaching `stateHash`: says whether it reached the recorded
// state and returns the exit status (0, or kExitDemoDiffers).
int CheckDemoEnd(const Demo& demo, const Options& options, int frames, const std::string& stateHash,
                 std::ostream& out, std::ostream& err);

inline constexpr int kExitDemoDiffers = 4;

}  // namespace app
