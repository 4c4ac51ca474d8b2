/*
 * Turns SDL keyboard, mouse button, motion and wheel events into presses, releases and axis values
 * on a ControlSink. SetBindings flattens the player's bindings into two tables, one by scancode
 * and one by mouse button, so Handle needs one lookup per event. Act then sends move actions to
 * the direction flags, which become two axes, and other actions to the held list. Those flags and
 * that list record what this device has down, and ReleaseAll undoes it from them.
 */
#include "render/input/keyboard_mouse.h"

#include <SDL.h>

#include <algorithm>

#include "rig/key_bindings.h"

namespace render {

namespace {

// The direction a move action walks; -1 for other actions.
int DirectionOf(std::string_view action) {
  // These numbers index directions_ directly, so they must change together with the Direction
  // enum.
  if (action == rig::kMoveLeft) return 0;
  if (action == rig::kMoveRight) return 1;
  if (action == rig::kMoveBack) return 2;
  if (action == rig::kMoveForward) return 3;
  return -1;
}

// The index is SDL's button number. Slot 0 stays empty because SDL counts from 1, which lets 0
// mean "not a mouse button".
constexpr std::array<std::string_view, 6> kMouseButtonNames = {"", "Mouse Left", "Mouse Middle", "Mouse Right",
                                                               "Mouse 4", "Mouse 5"};
static_assert(SDL_BUTTON_LEFT == 1 && SDL_BUTTON_MIDDLE == 2 && SDL_BUTTON_RIGHT == 3 && SDL_BUTTON_X2 == 5);

}  // namespace

int MouseButtonOf(std::string_view name) {
  if (name.empty()) return 0;
  const auto found = std::find(kMouseButtonNames.begin(), kMouseButtonNames.end(), name);
  return found == kMouseButtonNames.end() ? 0 : static_cast<int>(found - kMouseButtonNames.begin());
}

std::string_view MouseButtonName(int button) {
  // The range is checked before the cast, so a negative number gives an empty name instead of a
  // huge index.
  return button > 0 && button < static_cast<int>(kMouseButtonNames.size()) ? kMouseButtonNames[static_cast<size_t>(button)]
                                                                           : std::string_view{};
}

KeyboardMouse::KeyboardMouse(ControlSink& sink) : sink_(sink) { SetBindings(rig::KeyBindings::Defaults()); }

void KeyboardMouse::SetBindings(const rig::KeyBindings& bindings) {
  // Held actions go before the tables change: a later key-up is looked up in the new table and
  // might never release the old action. With nothing held the sink is left alone, as when the
  // constructor calls this.
  const bool holding = std::find(directions_.begin(), directions_.end(), true) != directions_.end() ||
                       std::find_if(held_.begin(), held_.end(), [](std::string_view b) { return !b.empty(); }) != held_.end();
  if (holding) ReleaseAll();
  actionOfKey_.fill({});
  actionOfMouseButton_.fill({});
  // Backwards, so a key two actions share does the first one's work, as the screen lists them.
  const auto& actions = rig::KeyActions();
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    for (const std::string& name : bindings.KeysOf(action->name)) {
      if (const int button = MouseButtonOf(name)) {
        // The tables keep views of the action names, not copies, so those names must outlive this
        // device.
        actionOfMouseButton_[static_cast<size_t>(button)] = action->name;
        continue;
      }
      const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
      // A name SDL does not know is skipped. Slot 0, the unknown scancode, therefore stays
      // unbound.
      if (key != SDL_SCANCODE_UNKNOWN && key < static_cast<int>(actionOfKey_.size())) actionOfKey_[key] = action->name;
    }
  }
}

void KeyboardMouse::Act(std::string_view action, bool down) {
  if (const int direction = DirectionOf(action); direction >= 0) {
    directions_[static_cast<size_t>(direction)] = down;
    UpdateMove();
    return;
  }
  SetHeld(action, down);
}

// Sends only changes: a second press, or a release of something this device never pressed, is
// dropped. The name must not be empty, since an empty view marks a free slot.
void KeyboardMouse::SetHeld(std::string_view button, bool held) {
  auto slot = std::find(held_.begin(), held_.end(), button);
  const bool wasHeld = slot != held_.end();
  if (held == wasHeld) return;
  if (held) {
    auto free = std::find(held_.begin(), held_.end(), std::string_view{});
    // With all slots taken the press is not sent, and its later release finds no slot, so the sink
    // still sees matched pairs.
    if (free == held_.end()) return;
    *free = button;
    sink_.PressButton(button);
  } else {
    *slot = {};
    sink_.ReleaseButton(button);
  }
}

// Both axes are worked out afresh from the flags: left and right together give 1 - 1 = 0, and
// letting go of left then gives 1 at once.
void KeyboardMouse::UpdateMove() {
  sink_.SetAxis(control::kHorizontal,
                static_cast<float>(directions_[kRight]) - static_cast<float>(directions_[kLeft]));
  sink_.SetAxis(control::kVertical,
                static_cast<float>(directions_[kForward]) - static_cast<float>(directions_[kBack]));
}

bool KeyboardMouse::Handle(const SDL_Event& event, bool mouseCaptured) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A repeat counts as used even when the key is unbound.
      if (event.key.repeat) return true;
      const bool down = event.type == SDL_KEYDOWN;
      const auto key = static_cast<size_t>(event.key.keysym.scancode);
      const std::string_view action = key < actionOfKey_.size() ? actionOfKey_[key] : std::string_view{};
      if (action.empty()) return false;
      Act(action, down);
      return true;
    }
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches, under this id. Fingers are handled from their
      // own events, so these are refused.
      if (!mouseCaptured || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Screen y grows downward; looking up is positive.
      if (event.motion.xrel != 0) sink_.AddAxisMotion(control::kLookX, static_cast<float>(event.motion.xrel) * kLookPerPoint);
      // Moving the mouse up 10 points gives yrel -10, which becomes a look of +1.
      if (event.motion.yrel != 0) sink_.AddAxisMotion(control::kLookY, static_cast<float>(-event.motion.yrel) * kLookPerPoint);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A press with the pointer free is for the menus; a release always lets go of what it held.
      if (down && !mouseCaptured) return false;
      const size_t button = event.button.button;
      const std::string_view action = button < actionOfMouseButton_.size() ? actionOfMouseButton_[button] : std::string_view{};
      if (!action.empty()) Act(action, down);
      // A release with the pointer free lets go of its action but is still reported as unused.
      return mouseCaptured;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.y == 0) return false;
      // A flipped wheel reports the opposite sign, so it is turned back first.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      // One wheel notch is one weapon step: a press and its release, which the rig keeps apart.
      const std::string_view button = steps > 0 ? control::kPreviousWeapon : control::kNextWeapon;
      // This bypasses held_: the release follows at once, so there is nothing for ReleaseAll to
      // remember.
      sink_.PressButton(button);
      sink_.ReleaseButton(button);
      return true;
    }
    default:
      return false;
  }
}

void KeyboardMouse::ReleaseAll() {
  directions_.fill(false);
  UpdateMove();
  for (std::string_view& button : held_) {
    if (button.empty()) continue;
    // `button` refers to the slot itself, so the name is sent before the slot is emptied.
    sink_.ReleaseButton(button);
    button = {};
  }
}

}  // namespace render
