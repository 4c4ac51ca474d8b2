/*
 * Turns the text of an input script into a list of events and plays them into a running world.
 * Load bounds and reads the file, then hands its text to Parse, which gives up at the first bad
 * line, so a script is returned whole or not at all. GiveFrame walks the events with one index,
 * next_, that only moves forward, and so relies on Parse having kept the frames in ascending
 * order. Presses and axes go to the rig, keys to the sink when one is set, and clicks through the
 * engine's UI.
 */
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "rig/control_names.h"
#include "rig/controls.h"

namespace app {

namespace {

// Carriage returns count as blanks, so a script with Windows line ends reads the same. The newline
// is left out because Parse has already cut the text there.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The first word of `text` and what follows it, trimmed.
std::pair<std::string, std::string> FirstWord(const std::string& text) {
  // Expects trimmed text: a leading blank would make the first word empty.
  const size_t space = text.find_first_of(" \t");
  if (space == std::string::npos) return {text, ""};
  return {text.substr(0, space), Trim(text.substr(space))};
}

// True only when the whole text is one finite number: "1.5x" stops before the end, and "inf" or
// "nan", which from_chars accepts, fail the last test. `value` may have been written even when
// this returns false.
bool ParseFloat(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A name as scripts may write it: printable, not too long.
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "a name is missing";
  if (name.size() > InputScript::kMaxNameLength) {
    return "the name is longer than " + std::to_string(InputScript::kMaxNameLength) + " characters";
  }
  for (char c : name) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "the name holds a control character";
  }
  return "";
}

// "PATH at U V": the path alone in `event.name` and the point in `event.at`. False (with what is
// wrong) for a point outside the widget.
bool SplitClickPoint(InputEvent& event, std::string& problem) {
  // The last " at " is the one that counts, so a path may hold the word itself: "Meet at Dawn at
  // 0.5 0.5" gives the path "Meet at Dawn" and the point 0.5, 0.5.
  const size_t at = event.name.rfind(" at ");
  if (at == std::string::npos) return true;
  auto [u, v] = FirstWord(Trim(event.name.substr(at + 4)));
  engine::Vector2 point{0, 0};
  if (!ParseFloat(u, point.x) || !ParseFloat(v, point.y)) return true;  // " at " is part of the name
  // Reached only when both words are numbers, so "Volume at 2 0.5" is refused here and not looked
  // up as a name.
  if (point.x < 0 || point.x > 1 || point.y < 0 || point.y > 1) {
    problem = "a click's point lies within its widget: 0 to 1 across and up";
    return false;
  }
  event.name = Trim(event.name.substr(0, at));
  event.at = point;
  return true;
}

// Empty when `name` is one of `known`; else what is wrong, listing the names there are.
template <class Names>
std::string UnknownControl(const std::string& name, const Names& known, const char* kind, const char* kinds) {
  // The list grows while the search runs and is dropped on a match; after a miss it already holds
  // every known name for the message.
  std::string list;
  for (std::string_view k : known) {
    if (k == name) return "";
    list += (list.empty() ? "" : ", ") + std::string(k);
  }
  return std::string("no ") + kind + " named \"" + name.substr(0, 40) + "\" (" + kinds + ": " + list + ")";
}

// The object a click names: the path from a root object, or else the first object in lookup order
// whose path ends with it.
engine::GameObject* FindByPath(engine::World& world, const std::string& path) {
  if (engine::GameObject* exact = world.Find(path)) return exact;
  engine::GameObject* found = nullptr;
  // The slash makes whole path parts match: "Menu/Play" finds "Canvas/Menu/Play" but not
  // "Canvas/MainMenu/Play".
  const std::string ending = "/" + path;
  world.VisitObjects([&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    const std::string full = o.HierarchyPath();
    if (full.size() > ending.size() && full.ends_with(ending)) found = &o;
    return found == nullptr;
  });
  return found;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file, std::string& error) {
  InputScript script;
  script.file_ = file;
  // Sets the error and yields the empty result in one step, so each check below can return
  // straight from it.
  auto refuse = [&](int line, const std::string& what) {
    error = file + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  uint64_t lastFrame = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline. `start` then lands one past the end of the text, which
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers in messages match the
    // file as an editor shows it.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;

    auto [frameText, rest] = FirstWord(line);
    InputEvent event;
    event.line = lineNumber;
    const char* frameEnd = frameText.data() + frameText.size();
    // from_chars takes no sign for an unsigned number and reports overflow, so "-1", "+5" and a
    // number beyond 64 bits are refused below, as is "12x", where it stops early.
    auto [ptr, ec] = std::from_chars(frameText.data(), frameEnd, event.frame);
    if (ec != std::errc() || ptr != frameEnd || event.frame == 0) {
      return refuse(lineNumber, "expected a frame number from 1 up, got \"" + frameText.substr(0, 40) + "\"");
    }
    // An equal frame passes: several events may share one frame, and they are played in the order
    // of their lines.
    if (event.frame < lastFrame) {
      return refuse(lineNumber, "frame " + std::to_string(event.frame) + " comes after frame " +
                                    std::to_string(lastFrame) + ": frames never go back");
    }
    lastFrame = event.frame;

    auto [verb, argument] = FirstWord(rest);
    if (verb == "press" || verb == "release" || verb == "key" || verb == "keydown" || verb == "keyup") {
      event.kind = verb == "press"     ? InputEvent::Kind::Press
                   : verb == "release" ? InputEvent::Kind::Release
                   : verb == "key"     ? InputEvent::Kind::Key
                   : verb == "keydown" ? InputEvent::Kind::KeyDown
                                       : InputEvent::Kind::KeyUp;
      event.name = argument;
    } else if (verb == "click") {
      event.kind = InputEvent::Kind::Click;
      event.name = argument;
      std::string problem;
      if (!SplitClickPoint(event, problem)) return refuse(lineNumber, problem);
    } else if (verb == "axis" || verb == "motion") {
      event.kind = verb == "axis" ? InputEvent::Kind::Axis : InputEvent::Kind::Motion;
      // The number is split off from the back because names may hold spaces: "Mouse X 2.5" gives
      // the name "Mouse X" and the number "2.5". The argument is already trimmed, so its last
      // blank stands right before the number.
      const size_t space = argument.find_last_of(" \t");
      if (space == std::string::npos) return refuse(lineNumber, verb + " needs a name and a number");
      event.name = Trim(argument.substr(0, space));
      const std::string number = argument.substr(space + 1);
      if (!ParseFloat(number, event.value)) {
        return refuse(lineNumber, "expected a number at the end of the line, got \"" + number.substr(0, 40) + "\"");
      }
    } else if (verb.empty()) {
      return refuse(lineNumber, "the frame has no event");
    } else {
      return refuse(lineNumber, "unknown event \"" + verb.substr(0, 40) +
                                    "\" (expected press, release, axis, motion, click, key, keydown or keyup)");
    }
    // Checked for every kind of event, and before the control lookup, whose message quotes the
    // name. A verb with nothing after it is caught here as a missing name.
    if (std::string problem = NameProblem(event.name); !problem.empty()) return refuse(lineNumber, problem);
    // A misspelt control would otherwise be pressed and read by nothing, and the replay go astray.
    std::string unknown;
    if (event.kind == InputEvent::Kind::Press || event.kind == InputEvent::Kind::Release) {
      unknown = UnknownControl(event.name, rig::control::kButtons, "button", "buttons");
    } else if (event.kind == InputEvent::Kind::Axis || event.kind == InputEvent::Kind::Motion) {
      unknown = UnknownControl(event.name, rig::control::kAxes, "axis", "axes");
    }
    if (!unknown.empty()) return refuse(lineNumber, unknown);
    script.events_.push_back(std::move(event));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = file.string() + ": no such file";
    return std::nullopt;
  }
  // A folder or a pipe has no size that could be held against the limit below.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": not a regular file";
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    error = file.string() + ": an input script may hold at most " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  // Binary mode keeps the bytes read equal to the size just taken; translated line ends could
  // leave the read short and fail it. An empty file reads zero bytes and gives a script with no
  // events.
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // This also turns away UTF-16 text, in which plain letters carry a zero byte.
  if (text.find('\0') != std::string::npos) {
    error = file.string() + ": not a text file";
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

void InputScript::GiveFrame(engine::World& world, uint64_t frame, engine::Vector2 screenSize, std::ostream& err) {
  rig::Controls& rig = rig::Controls::Of(world);
  // Takes events of earlier frames too, so one whose frame was passed over is played late and
  // cannot block those behind it. `next_` outlives the call, so no event is played twice.
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const InputEvent& e = events_[next_];
    switch (e.kind) {
      case InputEvent::Kind::Press: rig.PressButton(e.name); break;
      case InputEvent::Kind::Release: rig.ReleaseButton(e.name); break;
      case InputEvent::Kind::Axis: rig.SetAxis(e.name, e.value); break;
      case InputEvent::Kind::Motion: rig.AddAxisMotion(e.name, e.value); break;
      case InputEvent::Kind::Key:
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp:
        if (!keySink_) {
          // The line named is that of the first key event met; the flag keeps later ones silent.
          if (!saidNoKeyboard_) err << file_ << ":" << e.line << ": key events are played only in a window; left out\n";
          saidNoKeyboard_ = true;
          break;
        }
        // A Key event passes both tests and so goes down and up within one call, while KeyDown
        // passes only the first and KeyUp only the second.
        if (e.kind != InputEvent::Kind::KeyUp) keySink_(e.name, true);
        if (e.kind != InputEvent::Kind::KeyDown) keySink_(e.name, false);
        break;
      case InputEvent::Kind::Click: {
        auto report = [&](const std::string& what) {
          err << file_ << ":" << e.line << ": frame " << e.frame << ": click \"" << e.name << "\": " << what << "\n";
        };
        // The path is resolved when the click is played, so it can name an object that did not
        // exist when the script was parsed.
        engine::GameObject* object = FindByPath(world, e.name);
        const engine::UIRect* rect = object ? object->GetComponent<engine::UIRect>() : nullptr;
        if (!object) {
          report("no active object at that path");
        } else if (!rect || !object->GetComponent<engine::Selectable>()) {
          report("the object is not a button on a canvas");
        } else {
          // Through the engine's UI, as a player's click: a covered or disabled button stays unpressed.
          const engine::ScreenRect area = rect->ComputeScreenRect(screenSize);
          // With the area's min at (100, 40) and a size of (200, 20), the point 0.25 0.5 lands at
          // (150, 50).
          const engine::Vector2 point = e.at ? area.min + *e.at * area.size : area.center();
          engine::Selectable* pressed = engine::UIClick(world, point, screenSize);
          // The click counts as a hit only if the UI answers with the very widget the path named;
          // any other answer is reported and the run goes on.
          if (pressed != object->GetComponent<engine::Selectable>()) {
            report(pressed ? "another widget lies over it (\"" + pressed->gameObject().HierarchyPath() + "\")"
                           : "the button is covered or not interactable");
          }
        }
        break;
      }
    }
  }
}

}  // namespace app
