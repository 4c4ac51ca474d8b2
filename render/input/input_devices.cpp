#include "render/input/input_devices.h"

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_press.h"
#include "render/window/window.h"
#include "rig/touch_pad.h"

namespace render {

bool PressPauseButton(engine::World& world, engine::Vector2 screenSize) {
  engine::Button* pause = nullptr;
  world.VisitObjects([&pause](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return true;
    auto* button = object.GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return true;
    for (const engine::OperationBinding& binding : button->onClick) {
      if (binding.operation == InputDevices::kPauseOperation) {
        pause = button;
        return false;
      }
    }
    return true;
  });
  if (!pause) return false;
  // As a click at its centre, so a recording of the run sees it.
  const auto* rect = pause->GetComponent<engine::UIRect>();
  engine::PressWidget(*pause, rect ? rect->ComputeScreenRect(screenSize).center() : screenSize * 0.5f, screenSize);
  return true;
}

bool MenuShown(engine::World& world) {
  bool shown = false;
  world.VisitObjects([&shown](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return true;
    for (const auto& component : object.components()) {
      const auto* widget = dynamic_cast<const engine::Selectable*>(component.get());
      if (!widget || !widget->IsInteractable()) continue;
      // The rig's on-screen controls are the game's own controls, not a menu.
      if (dynamic_cast<const engine::Button*>(widget) || dynamic_cast<const engine::Toggle*>(widget) ||
          dynamic_cast<const engine::Slider*>(widget)) {
        shown = true;
        return false;
      }
    }
    return true;
  });
  return shown;
}

InputDevices::InputDevices(Window& window, ControlSink& sink)
    : window_(window), sink_(sink), keyboardMouse_(sink), gamepad_(sink), fingers_(sink) {}

bool InputDevices::mouseCaptured() const { return window_.mouseCaptured(); }

void InputDevices::SetCapture(bool captured) {
  if (captured == window_.mouseCaptured()) return;
  // What the captured mouse held (a shot, an aim) ends when it is released.
  if (!captured) keyboardMouse_.ReleaseAll();
  window_.SetMouseCaptured(captured);
  pointer_.Leave();
}

void InputDevices::FocusLost(engine::World& world) {
  SetCapture(false);
  keyboardMouse_.ReleaseAll();
  gamepad_.ReleaseAll();
  fingers_.LiftAll(world, window_.pointSize());
  if (mouseOnControl_) {
    sink_.FingerUp(kMouseFinger, {-1, -1}, window_.pointSize());
    mouseOnControl_ = false;
  }
  if (PressPauseButton(world, window_.pointSize())) return;
  // No pause button on screen: while the game runs with no menu up, the player's pause control
  // pauses it (it flips, so a game already paused is left alone).
  if (world.time().timeScale() > 0 && !MenuShown(world)) {
    sink_.PressButton(control::kPause);
    sink_.ReleaseButton(control::kPause);
  }
}

bool InputDevices::Poll(engine::World& world, float secondsSinceLastPoll) {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) open = Handle(world, event) && open;
  gamepad_.Update(secondsSinceLastPoll);
  // A pause or a new scene hands the mouse back to the menus.
  const bool newScene = world.activeScene().name != sceneName_;
  sceneName_ = world.activeScene().name;
  if (window_.mouseCaptured() && (world.time().timeScale() <= 0 || newScene)) SetCapture(false);
  return open;
}

void InputDevices::HandleMouseButton(engine::World& world, const SDL_Event& event) {
  if (event.button.button != SDL_BUTTON_LEFT) return;
  const engine::Vector2 size = window_.pointSize();
  const engine::Vector2 windowPoint{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
  const engine::Vector2 screenPoint = ToScreenPoint(windowPoint, size);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // The look pad is a phone's stand-in for a mouse: on the desktop a click there plays.
    if (dynamic_cast<rig::TouchPad*>(engine::UIHitTest(world, screenPoint, size))) {
      if (world.time().timeScale() > 0) SetCapture(true);
      return;
    }
    if (sink_.FingerDown(kMouseFinger, screenPoint, size)) {
      mouseOnControl_ = true;
    } else if (!pointer_.Press(world, windowPoint, size) && world.time().timeScale() > 0) {
      SetCapture(true);  // a click into the game itself: play
    }
    return;
  }
  if (mouseOnControl_) {
    sink_.FingerUp(kMouseFinger, screenPoint, size);
    mouseOnControl_ = false;
  }
  pointer_.Release(world, windowPoint, size);
}

bool InputDevices::Handle(engine::World& world, const SDL_Event& event) {
  const engine::Vector2 size = window_.pointSize();
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost(world);
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.Leave();
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) SetCapture(false);
      break;
    default:
      break;
  }
  if (gamepad_.Handle(event)) return true;
  if (fingers_.Handle(world, event, size)) return true;
  const bool captured = window_.mouseCaptured();
  if (keyboardMouse_.Handle(event, captured)) return true;
  if (captured) return true;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (mouseOnControl_) {
        sink_.FingerMoved(kMouseFinger, ToScreenPoint({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, size), size);
      }
      pointer_.Move(world, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, size);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) HandleMouseButton(world, event);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace render
