#pragma once

// A timed script of input: what a player's fingers would do, written one event a line and given
// to the game at the start of the frame it names. With the seed it is the replay format.
//
//   # a comment; blank lines are skipped
//   30 press Attack            the rig's button "Attack" goes down before frame 30
//   31 release Attack
//   60 axis Horizontal 1       the rig's axis "Horizontal" is set to 1 (a stick or a key)
//   61 motion Mouse X 2.5      2.5 of look motion on "Mouse X" for that frame (a mouse, a swipe)
//   90 click MainMenu/NEW GAME presses the UI button at that object path, as a click at its centre
//   91 click Options/Volume at 0.25 0.5   a click a quarter of the way across the widget, half way up
//   95 key Down                the keyboard's key at the place of a US layout's Down arrow is
//                              pressed and let go, through the window's own key path
//   95 key Mouse Middle        the mouse's middle button, pressed and let go where the pointer is
//   96 keydown W               held from frame 96 ...
//   140 keyup W                ... to frame 140
//
// Key events are the window's: a run in a window checks their names before it starts (SDL's
// names of keys by place: "W", "Return", "Left Shift"); a headless run has no keyboard, says so
// once and plays the rest.
//
// Frames count from 1, the first frame of the run, and never go back. Names run to the end of the
// line (or to the number, for axis and motion), so they may hold spaces. A click's path starts at
// a root object or at any object further down ("MainMenu/NEW GAME" finds "Canvas/MainMenu/NEW GAME").
//
// The script is outside input: the file is bounded in size, every line is checked (a press or an
// axis names one of the rig's controls, rig/control_names.h), and a bad line is refused with its
// line number and what is wrong.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class World;
}

namespace app {

struct InputEvent {
  enum class Kind { Press, Release, Axis, Motion, Click, Key, KeyDown, KeyUp };
  bool isKey() const { return kind == Kind::Key || kind == Kind::KeyDown || kind == Kind::KeyUp; }
  int line = 0;
  uint64_t frame = 0;
  Kind kind = Kind::Press;
  std::string name;  // a button, an axis, an object path or a key
  float value = 0;   // axis and motion
  std::optional<engine::Vector2> at;  // a click's point within its widget, 0..1 across and up
};

class InputScript {
public:
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxNameLength = 256;

  // Null, with one line saying what is wrong and where, when the script cannot be used.
  static std::optional<InputScript> Parse(const std::string& text, const std::string& file, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  const std::vector<InputEvent>& events() const { return events_; }

  // Gives the world every event of `frame` (call just before running that frame). A click that
  // reaches no button is reported on `err` and the run goes on.
  void GiveFrame(engine::World& world, uint64_t frame, engine::Vector2 screenSize, std::ostream& err);
  // Where key events go (the window's keyboard); without one they are said once and left out.
  void SetKeySink(std::function<void(const std::string& key, bool down)> sink) { keySink_ = std::move(sink); }
  // Events for frames after the last one run.
  size_t eventsLeft() const { return events_.size() - next_; }

private:
  std::string file_;
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  std::function<void(const std::string& key, bool down)> keySink_;
  bool saidNoKeyboard_ = false;
};

}  // namespace app
