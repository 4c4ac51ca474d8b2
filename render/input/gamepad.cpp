/*
 * Turns SDL controller events into calls on the control sink. Buttons and triggers share one
 * numbering, by which the bound action is looked up; each pad remembers the action a press
 * started, so that its release ends the same one. Stick values are stored per pad as events
 * arrive: the left stick goes out at once as an absolute axis, the right stick once per Update as
 * motion. Pads are kept by joystick instance id, and button and axis events of a pad that is not
 * open are left unused.
 */
#include "render/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "rig/key_bindings.h"

namespace render {

namespace {

// The raw range is lopsided, so each side has its own divisor and both ends come out exact: 32767
// gives 1 and -32768 gives -1.
float AxisValue(int16_t raw) { return raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f; }

// The input number of a trigger axis, or -1 for another axis.
int TriggerInputOf(int axis) {
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return static_cast<int>(Gamepad::kLeftTrigger);
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return static_cast<int>(Gamepad::kRightTrigger);
  return -1;
}

}  // namespace

// Buttons are tried first, then axes, of which only the triggers count: "a" gives 0, "lefttrigger"
// gives 32, "leftx" gives -1.
int PadInputOf(std::string_view name) {
  const std::string text(name);
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
  if (button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX &&
      static_cast<size_t>(button) < Gamepad::kButtons) {
    return static_cast<int>(button);
  }
  return TriggerInputOf(SDL_GameControllerGetAxisFromString(text.c_str()));
}

// With a dead zone of 0.18 and exponent 2, a raw (0.59, 0) is 0.41 / 0.82 = 0.5 past the zone and
// comes out as (0.25, 0). `lean` is capped at 1 because a stick's corners can be longer, while the
// direction divides by the uncapped length, so the result is never longer than 1. The second test
// in the early return keeps a centred stick from dividing by zero when `deadZone` is 0.
engine::Vector2 ShapeStick(engine::Vector2 raw, float deadZone, float exponent) {
  const float lean = std::min(1.0f, std::sqrt(raw.x * raw.x + raw.y * raw.y));
  if (lean <= deadZone || lean <= 0) return {0, 0};
  const float past = (lean - deadZone) / (1.0f - deadZone);
  const float shaped = std::pow(past, exponent);
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  return raw / length * shaped;
}

// The table is rebuilt whole, so an input the new bindings leave out does nothing. It holds views
// of the action names, which must outlive it. Inputs held down right now are not touched: their
// release goes by `pressedAs`.
void Gamepad::SetBindings(const rig::KeyBindings& bindings) {
  actionOfInput_.fill({});
  const auto& actions = rig::KeyActions();
  // Backwards, so a button two actions share does the first one's work, as the screen lists them.
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    for (const std::string& name : bindings.KeysOf(action->name)) {
      if (const int input = PadInputOf(name); input >= 0) actionOfInput_[static_cast<size_t>(input)] = action->name;
    }
  }
}

Gamepad::Gamepad(ControlSink& sink) : sink_(sink) {
  // The defaults go in first, so a pad plays even before the player's bindings are read.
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
  // `deviceIndex` only serves to open the pad; later events name it by this instance id.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL counts how often a controller is opened, so a second open of the same pad is given back
  // here.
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
  ReleaseAll(pad);
  SDL_GameControllerClose(pad.controller);
  pads_.erase(it);
  // Comes after the erase, so the sum no longer holds the lost pad's lean and a player it was
  // moving stops.
  UpdateMove();
}

// An input still recorded as pressed is released first, so the sink gets one release for each
// press. An unbound input returns false, which lets the event pass on.
bool Gamepad::Press(Pad& pad, size_t input) {
  const std::string_view action = actionOfInput_[input];
  if (action.empty()) return false;
  std::string_view& pressed = pad.pressedAs[input];
  if (!pressed.empty()) sink_.ReleaseButton(pressed);
  pressed = action;
  sink_.PressButton(action);
  return true;
}

// A release lets go of what the press pressed, even when the bindings changed between them.
bool Gamepad::Release(Pad& pad, size_t input) {
  std::string_view& pressed = pad.pressedAs[input];
  if (pressed.empty()) return false;
  sink_.ReleaseButton(pressed);
  pressed = {};
  return true;
}

// `input` must be one of the two trigger numbers. Only a crossing counts: the values 0.2, 0.5,
// 0.9, 0.3 give None, Pulled, None, LetGo.
Gamepad::TriggerChange Gamepad::MoveTrigger(Pad& pad, size_t input, float value) {
  bool& pulled = pad.triggerPulled[input - kLeftTrigger];
  const bool now = value > kTriggerThreshold;
  if (now == pulled) return TriggerChange::None;
  pulled = now;
  return now ? TriggerChange::Pulled : TriggerChange::LetGo;
}

void Gamepad::ReleaseAll(Pad& pad) {
  for (size_t input = 0; input < kInputs; ++input) Release(pad, input);
}

engine::Vector2 Gamepad::leftStick() const {
  engine::Vector2 move{0, 0};
  for (const auto& [id, pad] : pads_) move += ShapeStick(pad.leftStick, kDeadZone, kMoveExponent);
  // SDL counts a stick pushed up as negative, hence the sign. The clamp keeps two pads leaned the
  // same way from adding up past 1.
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
        default:
          // A trigger's motion counts as used even when no action is bound to it.
          if (const int trigger = TriggerInputOf(event.caxis.axis); trigger >= 0) {
            const auto input = static_cast<size_t>(trigger);
            switch (MoveTrigger(pad, input, value)) {
              case TriggerChange::Pulled: Press(pad, input); break;
              case TriggerChange::LetGo: Release(pad, input); break;
              case TriggerChange::None: break;
            }
          }
          break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto pad = pads_.find(event.cbutton.which);
      if (pad == pads_.end() || event.cbutton.button >= kButtons) return false;
      const size_t input = event.cbutton.button;
      return event.type == SDL_CONTROLLERBUTTONDOWN ? Press(pad->second, input) : Release(pad->second, input);
    }
    default:
      return false;
  }
}

// A full lean for 0.016 s gives 60 * 0.016 = 0.96 look units before the player's scale. Being
// multiplied by time, the turn is as fast at any frame rate. A stick at rest sends nothing.
void Gamepad::Update(float seconds) {
  for (const auto& [id, pad] : pads_) {
    const engine::Vector2 look = ShapeStick(pad.rightStick, kDeadZone, kLookExponent) * (kLookPerSecond * seconds);
    if (look.x != 0) sink_.AddAxisMotion(control::kLookX, look.x * lookScale_.x);
    if (look.y != 0) sink_.AddAxisMotion(control::kLookY, -look.y * lookScale_.y);
  }
}

void Gamepad::ReleaseAll() {
  for (auto& [id, pad] : pads_) {
    ReleaseAll(pad);
    // Sticks read as centred until their next event. `triggerPulled` stays as it is, so a trigger
    // still held does not fire again before it is let go.
    pad.leftStick = pad.rightStick = {0, 0};
  }
  UpdateMove();
}

std::string Gamepad::PressedForBinding(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    auto pad = pads_.find(event.cbutton.which);
    if (pad == pads_.end() || event.cbutton.button >= kButtons) return {};
    // Ends what the button may have held from before; no new press is recorded, so its coming
    // release does nothing.
    Release(pad->second, event.cbutton.button);
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
    return name ? name : "";
  }
  if (event.type != SDL_CONTROLLERAXISMOTION) return {};
  auto pad = pads_.find(event.caxis.which);
  const int trigger = TriggerInputOf(event.caxis.axis);
  if (pad == pads_.end() || trigger < 0) return {};
  // Only a pull binds (a let-go passes on, to end what the trigger held); the trigger then presses
  // nothing until it is let go and pulled again.
  bool& pulled = pad->second.triggerPulled[static_cast<size_t>(trigger) - kLeftTrigger];
  if (pulled || AxisValue(event.caxis.value) <= kTriggerThreshold) return {};
  pulled = true;
  const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis));
  return name ? name : "";
}

}  // namespace render
