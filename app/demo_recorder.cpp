/*
 * Streams a run's input into a demo file as it happens. Start creates the file, writes the header
 * and prunes old demos; Listen hooks the world's controls and widget presses, and from then on
 * each input from outside a frame becomes one line through Write. Finish or Discard ends the
 * recording. The hooks hold a pointer to the recorder and use `world_`, so StopListening must run
 * while both still exist.
 */
#include "app/demo_recorder.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widget_press.h"
#include "rig/controls.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// "2027-01-03T02-30-15.123Z": names that sort as the runs began.
std::string TimeStamp() {
  // One clock reading feeds both parts, so the milliseconds belong to the second printed. The
  // zero-padded fields make the order of names the order of time.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return text;
}

// Keeps the newest `keep` demos of the folder (by name, which is by time), and of those only as
// many as fit in kDemoFolderBytes, the newest always.
void Prune(const fs::path& folder, size_t keep) {
  std::error_code ec;
  std::vector<fs::path> demos;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == ".demo" && it->is_regular_file(ec)) demos.push_back(it->path());
  }
  std::sort(demos.begin(), demos.end(), std::greater<>());
  uintmax_t total = 0;
  for (size_t i = 0; i < demos.size(); ++i) {
    const uintmax_t size = fs::file_size(demos[i], ec);
    // On failure file_size returns the largest uintmax_t, so an error counts as 0 instead. Removed
    // demos stay in the total: with five of 250 MiB the fifth newest brings it to 1250, past 1024,
    // and goes, as does every older one.
    total += ec ? 0 : size;
    if (i > 0 && (i >= keep || total > kDemoFolderBytes)) fs::remove(demos[i], ec);
  }
}

// A float as the shortest text that reads back as the same float.
std::string Number(float value) {
  char text[32];
  // Nine significant digits are enough for any finite float, and fewer are tried first: 0.1 stops
  // at 6 as "0.1", 1/3 needs 8 and becomes "0.33333334".
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::unique_ptr<DemoRecorder> DemoRecorder::Start(const fs::path& dataDir, const DemoStart& start,
                                                  const std::string& label, std::string& problem) {
  const fs::path folder = dataDir / "demos";
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::unique_ptr<DemoRecorder> recorder(new DemoRecorder);
  std::string name = TimeStamp() + (label.empty() ? "" : "-" + label) + "-seed" + std::to_string(start.seed);
  recorder->file_ = folder / (name + ".demo");
  // A taken name gets -2, then -3 and so on, since opening it would empty the demo already there.
  for (int n = 2; fs::exists(recorder->file_, ec); ++n) recorder->file_ = folder / (name + "-" + std::to_string(n) + ".demo");
  recorder->out_.open(recorder->file_, std::ios::binary);
  if (!recorder->out_) {
    problem = "no demo of this run: " + recorder->file_.string() + " cannot be written";
    return nullptr;
  }
  recorder->Write(DemoHeaderText(start));
  if (!recorder->out_) {
    problem = "no demo of this run: writing " + recorder->file_.string() + " failed";
    return nullptr;
  }
  Prune(folder, kKeptDemos);
  return recorder;
}

DemoRecorder::~DemoRecorder() { StopListening(); }

void DemoRecorder::Write(const std::string& line) {
  // Once full, later lines are dropped even if they are short enough to fit, so the demo stays an
  // unbroken start of the run with no gap in the middle.
  if (full_) return;
  if (written_ + line.size() > kMaxDemoBytes - 4096) {
    // Room is kept for the end line's absence to say the rest: a demo cut here replays to here.
    full_ = true;
    std::fprintf(stderr, "undercroft: this run's demo reached %ju MiB and records no more; it replays up to here\n",
                 kMaxDemoBytes >> 20);
    return;
  }
  written_ += line.size();
  out_ << line;
  out_.flush();
}

void DemoRecorder::Listen(engine::World& world) {
  world_ = &world;
  rig::Controls::Of(world).ObserveWrites([this](rig::Controls::Write write, std::string_view name, float value) {
    if (world_->inFrame()) return;
    // Input that arrives between frames is stamped with the next one: with a frame count of 41 it
    // is written for frame 42.
    const std::string frame = std::to_string(world_->time().frameCount() + 1);
    switch (write) {
      case rig::Controls::Write::Press: Write(frame + " press " + std::string(name) + "\n"); break;
      case rig::Controls::Write::Release: Write(frame + " release " + std::string(name) + "\n"); break;
      case rig::Controls::Write::SetAxis: Write(frame + " axis " + std::string(name) + " " + Number(value) + "\n"); break;
      case rig::Controls::Write::AxisMotion:
        Write(frame + " motion " + std::string(name) + " " + Number(value) + "\n");
        break;
    }
  });
  engine::ObserveWidgetPresses(world, [this](const engine::Selectable& widget, engine::Vector2 within) {
    if (world_->inFrame()) return;
    Write(std::to_string(world_->time().frameCount() + 1) + " click " + widget.gameObject().HierarchyPath() + " at " +
          Number(std::clamp(within.x, 0.0f, 1.0f)) + " " + Number(std::clamp(within.y, 0.0f, 1.0f)) + "\n");
  });
}

void DemoRecorder::StopListening() {
  // A null `world_` makes a second call do nothing, which the destructor relies on after Finish or
  // Discard. The hooks are removed before the pointer they use is cleared.
  if (!world_) return;
  rig::Controls::Of(*world_).ObserveWrites(nullptr);
  engine::ObserveWidgetPresses(*world_, nullptr);
  world_ = nullptr;
}

void DemoRecorder::Discard() {
  StopListening();
  out_.close();
  std::error_code ec;
  fs::remove(file_, ec);
}

void DemoRecorder::Finish(uint64_t frames, const std::string& stateHash) {
  StopListening();
  // Listening has stopped by now, so no event can follow the end line. A full demo drops this line
  // too, and LoadDemo then leaves its `end` unset, as for a run cut short.
  Write(DemoEndLine({frames, stateHash}));
}

}  // namespace app
