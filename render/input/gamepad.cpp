#include "render/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "rig/key_bindings.h"

namespace render {

namespace {

float AxisValue(int16_t raw) { return raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f; }

}  // namespace

engine::Vector2 ShapeStick(engine::Vector2 raw, float deadZone, float exponent) {
  const float lean = std::min(1.0f, std::sqrt(raw.x * raw.x + raw.y * raw.y));
  if (lean <= deadZone || lean <= 0) return {0, 0};
  const float past = (lean - deadZone) / (1.0f - deadZone);
  const float shaped = std::pow(past, exponent);
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  return raw / length * shaped;
}

void Gamepad::SetBindings(const rig::KeyBindings& bindings) {
  actionOfButton_.fill({});
  const auto& actions = rig::KeyActions();
  // Backwards, so a button two actions share does the first one's work, as the screen lists them.
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    for (const std::string& name : bindings.KeysOf(action->name)) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX) {
        actionOfButton_[static_cast<size_t>(button)] = action->name;
      }
    }
  }
}

Gamepad::Gamepad(ControlSink& sink) : sink_(sink) {
  SetBindings(rig::KeyBindings::Defaults(rig::BindingDevice::Pad));
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  // Pads already plugged in arrive as "added" events too, so opening waits for those.
}

Gamepad::~Gamepad() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepad::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
}

void Gamepad::Close(int instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  Pad& pad = it->second;
  // Unplugged mid-move or mid-shot: nothing stays held.
  if (pad.attack) sink_.ReleaseButton(control::kAttack);
  if (pad.zoom) sink_.ReleaseButton(control::kZoom);
  SDL_GameControllerClose(pad.controller);
  pads_.erase(it);
  UpdateMove();
}

void Gamepad::SetTrigger(bool& state, bool now, std::string_view button) {
  if (state == now) return;
  state = now;
  if (now) {
    sink_.PressButton(button);
  } else {
    sink_.ReleaseButton(button);
  }
}

engine::Vector2 Gamepad::leftStick() const {
  engine::Vector2 move{0, 0};
  for (const auto& [id, pad] : pads_) move += ShapeStick(pad.leftStick, kDeadZone, kMoveExponent);
  return {std::clamp(move.x, -1.0f, 1.0f), std::clamp(-move.y, -1.0f, 1.0f)};
}

void Gamepad::UpdateMove() {
  engine::Vector2 move{0, 0};
  for (const auto& [id, pad] : pads_) move += ShapeStick(pad.leftStick, kDeadZone, kMoveExponent);
  // Stick up is forward.
  sink_.SetAxis(control::kHorizontal, std::clamp(move.x, -1.0f, 1.0f));
  sink_.SetAxis(control::kVertical, std::clamp(-move.y, -1.0f, 1.0f));
}

bool Gamepad::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(event.caxis.which);
      if (it == pads_.end()) return false;
      Pad& pad = it->second;
      const float value = AxisValue(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: pad.leftStick.x = value; UpdateMove(); break;
        case SDL_CONTROLLER_AXIS_LEFTY: pad.leftStick.y = value; UpdateMove(); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: pad.rightStick.x = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: pad.rightStick.y = value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetTrigger(pad.attack, value > kTriggerThreshold, control::kAttack); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetTrigger(pad.zoom, value > kTriggerThreshold, control::kZoom); break;
        default: break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto pad = pads_.find(event.cbutton.which);
      if (pad == pads_.end() || event.cbutton.button >= kButtons) return false;
      // A release lets go of what the press pressed, even when the bindings changed between them.
      std::string_view& pressed = pad->second.pressedAs[event.cbutton.button];
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const std::string_view action = actionOfButton_[event.cbutton.button];
        if (action.empty()) return false;
        if (!pressed.empty()) sink_.ReleaseButton(pressed);
        pressed = action;
        sink_.PressButton(action);
      } else {
        if (pressed.empty()) return false;
        sink_.ReleaseButton(pressed);
        pressed = {};
      }
      return true;
    }
    default:
      return false;
  }
}

void Gamepad::Update(float seconds) {
  for (const auto& [id, pad] : pads_) {
    const engine::Vector2 look = ShapeStick(pad.rightStick, kDeadZone, kLookExponent) * (kLookPerSecond * seconds);
    if (look.x != 0) sink_.AddAxisMotion(control::kLookX, look.x * lookScale_.x);
    if (look.y != 0) sink_.AddAxisMotion(control::kLookY, -look.y * lookScale_.y);
  }
}

void Gamepad::ReleaseAll() {
  for (auto& [id, pad] : pads_) {
    SetTrigger(pad.attack, false, control::kAttack);
    SetTrigger(pad.zoom, false, control::kZoom);
    pad.leftStick = pad.rightStick = {0, 0};
  }
  UpdateMove();
}

}  // namespace render
