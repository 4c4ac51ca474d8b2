#pragma once

// The benchmark's workload: a timedemo. It is the recorded run shipped in the content's demos/
// folder (the hub's menus, a shop visit, the fights of three floors and a boss room, played by the
// autopilot), so every machine and every build whose game rules are unchanged plays the same
// frames. benchmark_run.h plays and measures it.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/demo_file.h"

namespace app {

struct RunContent;

// Where the timedemo lies in the content folder.
inline constexpr const char* kTimedemoFile = "demos/timedemo.demo";

// The timedemo of `content`, with its advert mode laid over the program's as a replay lays it;
// none (said on `err`) when it is missing or unreadable. One recorded by another version or on
// other content still plays (it is a workload), after a line saying so.
std::optional<Demo> OpenTimedemo(const RunContent& content, std::ostream& err);

// "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz, 8 cores": the processor as /proc/cpuinfo names it.
std::string MachineLine();

}  // namespace app
