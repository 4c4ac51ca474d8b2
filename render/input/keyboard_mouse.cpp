#include "render/input/keyboard_mouse.h"

#include <SDL.h>

#include <algorithm>

namespace render {

namespace {

// The rig button a key drives, by the key's place on the keyboard, so the keys sit under the same
// fingers on any layout; empty for keys the game does not use.
std::string_view ButtonOfKey(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_R: return control::kReload;
    case SDL_SCANCODE_E: return control::kInteract;
    case SDL_SCANCODE_SPACE: return control::kJump;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return control::kRun;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return control::kCrouch;
    case SDL_SCANCODE_Q: return control::kPreviousWeapon;
    case SDL_SCANCODE_F: return control::kNextWeapon;
    case SDL_SCANCODE_ESCAPE: return control::kPause;
    case SDL_SCANCODE_1: return control::kLoadoutSlot[0];
    case SDL_SCANCODE_2: return control::kLoadoutSlot[1];
    case SDL_SCANCODE_3: return control::kLoadoutSlot[2];
    case SDL_SCANCODE_4: return control::kLoadoutSlot[3];
    case SDL_SCANCODE_5: return control::kLoadoutSlot[4];
    default: return {};
  }
}

}  // namespace

void KeyboardMouse::SetHeld(std::string_view button, bool held) {
  auto slot = std::find(held_.begin(), held_.end(), button);
  const bool wasHeld = slot != held_.end();
  if (held == wasHeld) return;
  if (held) {
    auto free = std::find(held_.begin(), held_.end(), std::string_view{});
    if (free == held_.end()) return;
    *free = button;
    sink_.PressButton(button);
  } else {
    *slot = {};
    sink_.ReleaseButton(button);
  }
}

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
      const SDL_Scancode key = event.key.keysym.scancode;
      int direction = -1;
      if (key == SDL_SCANCODE_A || key == SDL_SCANCODE_LEFT) direction = kLeft;
      if (key == SDL_SCANCODE_D || key == SDL_SCANCODE_RIGHT) direction = kRight;
      if (key == SDL_SCANCODE_S || key == SDL_SCANCODE_DOWN) direction = kBack;
      if (key == SDL_SCANCODE_W || key == SDL_SCANCODE_UP) direction = kForward;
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
      if (!mouseCaptured || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Screen y grows downward; looking up is positive.
      if (event.motion.xrel != 0) sink_.AddAxisMotion(control::kLookX, static_cast<float>(event.motion.xrel) * kLookPerPoint);
      if (event.motion.yrel != 0) sink_.AddAxisMotion(control::kLookY, static_cast<float>(-event.motion.yrel) * kLookPerPoint);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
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
    button = {};
  }
}

}  // namespace render
