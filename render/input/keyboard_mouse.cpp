/*
 * Turns SDL keyboard and mouse events into axis values, look motion and button presses on a
 * ControlSink. Handle sorts the events: direction keys go through directions_ to UpdateMove, and
 * button keys and captured mouse buttons go through SetHeld, which remembers in held_ what was
 * pressed. Mouse motion and the wheel go straight to the sink and leave no state behind.
 * ReleaseAll undoes whatever directions_ and held_ still record.
 */
#include "render/input/keyboard_mouse.h"

#include <SDL.h>

#include <algorithm>

namespace render {

namespace {

// The rig button a key drives; empty for keys the game does not use.
std::string_view ButtonOfKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_r: return control::kReload;
    case SDLK_e: return control::kInteract;
    case SDLK_SPACE: return control::kJump;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return control::kRun;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return control::kCrouch;
    case SDLK_q: return control::kPreviousWeapon;
    case SDLK_f: return control::kNextWeapon;
    case SDLK_ESCAPE: return control::kPause;
    default: return {};
  }
}

}  // namespace

// Sends a press or release only when the state changes. held_ keeps views and not copies, so the
// button names must outlive this object, as the control constants do.
void KeyboardMouse::SetHeld(std::string_view button, bool held) {
  auto slot = std::find(held_.begin(), held_.end(), button);
  const bool wasHeld = slot != held_.end();
  if (held == wasHeld) return;
  if (held) {
    auto free = std::find(held_.begin(), held_.end(), std::string_view{});
    // With no free slot the press is dropped unsent, so no release is owed for it. This device
    // uses ten different buttons, so the 16 slots suffice.
    if (free == held_.end()) return;
    *free = button;
    sink_.PressButton(button);
  } else {
    *slot = {};
    sink_.ReleaseButton(button);
  }
}

// Opposite directions cancel: left and right together give 1 - 1 = 0, and letting go of left then
// gives 1.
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
      if (event.key.repeat) return true;
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode key = event.key.keysym.sym;
      int direction = -1;
      if (key == SDLK_a || key == SDLK_LEFT) direction = kLeft;
      if (key == SDLK_d || key == SDLK_RIGHT) direction = kRight;
      if (key == SDLK_s || key == SDLK_DOWN) direction = kBack;
      if (key == SDLK_w || key == SDLK_UP) direction = kForward;
      if (direction >= 0) {
        directions_[static_cast<size_t>(direction)] = down;
        UpdateMove();
        return true;
      }
      const std::string_view button = ButtonOfKey(key);
      if (button.empty()) return false;
      SetHeld(button, down);
      return true;
    }
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id; taking them here would count a
      // finger twice.
      if (!mouseCaptured || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Screen y grows downward; looking up is positive.
      if (event.motion.xrel != 0) sink_.AddAxisMotion(control::kLookX, static_cast<float>(event.motion.xrel) * kLookPerPoint);
      // Moving the mouse 20 points up gives yrel -20, sent as +2 look units.
      if (event.motion.yrel != 0) sink_.AddAxisMotion(control::kLookY, static_cast<float>(-event.motion.yrel) * kLookPerPoint);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A release gets through without capture, so a button pressed before the capture ended does
      // not stay held.
      if (event.button.button == SDL_BUTTON_LEFT && (mouseCaptured || !down)) {
        SetHeld(control::kAttack, down && mouseCaptured);
        return mouseCaptured;
      }
      if (event.button.button == SDL_BUTTON_RIGHT && (mouseCaptured || !down)) {
        SetHeld(control::kZoom, down && mouseCaptured);
        return mouseCaptured;
      }
      return false;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.y == 0) return false;
      // With a flipped wheel SDL reports the opposite sign, so negating it restores the usual
      // direction.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      // One wheel notch is one weapon step: a press and its release, which the rig keeps apart.
      const std::string_view button = steps > 0 ? control::kPreviousWeapon : control::kNextWeapon;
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
    sink_.ReleaseButton(button);
    // An emptied slot makes a later key-up for this button a no-op in SetHeld.
    button = {};
  }
}

}  // namespace render
