#pragma once

// Records the run being played as a demo (demo_file.h) in the data folder's demos/, keeping the
// newest kKeptDemos. It listens to the rig's named controls and to the UI's widget presses, and
// writes what reaches them from outside the world's frames: the window's devices, an input script
// and the autopilot alike. What the game writes to them itself, during a frame, it does again on
// replay and is not recorded. Each line is on disk as soon as it is written.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/demo_file.h"

namespace engine {
class World;
}

namespace app {

inline constexpr size_t kKeptDemos = 20;
// Older demos go, beyond the newest, once the folder holds more than this.
inline constexpr uintmax_t kDemoFolderBytes = 1024u << 20;

class DemoRecorder {
public:
  // Starts a demo in `dataDir`/demos named after the time and the seed (and `label`, when given);
  // null with the reason in `problem` when it cannot be written.
  static std::unique_ptr<DemoRecorder> Start(const std::filesystem::path& dataDir, const DemoStart& start,
                                             const std::string& label, std::string& problem);
  ~DemoRecorder();

  // From now on, records what reaches the world's rig and UI.
  void Listen(engine::World& world);
  // Stops listening (before the world quits: what quitting writes is the game's own).
  void StopListening();
  // Stops listening and writes the end line: the frames run and the state hash they reached.
  void Finish(uint64_t frames, const std::string& stateHash);

  // Stops listening and removes the demo: the run never began.
  void Discard();

  const std::filesystem::path& file() const { return file_; }

private:
  DemoRecorder() = default;
  void Write(const std::string& line);

  std::filesystem::path file_;
  std::ofstream out_;
  uintmax_t written_ = 0;
  bool full_ = false;  // the demo reached kMaxDemoBytes: it records no more
  engine::World* world_ = nullptr;
};

}  // namespace app
