/*
 * Takes SDL's events once a frame and offers each to the devices in turn until one uses it. Poll
 * first brings bindings and look scales up to date from the settings, then drains the queue
 * through Handle, then does the work that goes by time: the pad's look, the menus' stick, and
 * whether the mouse is captured. A captured mouse plays the game; a free one works the on-screen
 * controls and the menus. The free functions look for a pause button or a menu in the world and
 * translate the names of keys and buttons.
 */
#include "render/input/input_devices.h"

#include <SDL.h>

#include <iostream>
#include <map>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_press.h"
#include "render/window/window.h"
#include "game/menus/player_options.h"
#include "rig/controls.h"
#include "rig/key_bindings.h"
#include "rig/touch_pad.h"

namespace render {

// Looks for an active, interactable button whose click is bound to the pause operation, and stops
// at the first. False means there was none, so the caller can pause another way.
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
  // A button without a rectangle is pressed at the middle of the screen instead.
  engine::PressWidget(*pause, rect ? rect->ComputeScreenRect(screenSize).center() : screenSize * 0.5f, screenSize);
  return true;
}

// Only an active, interactable button, toggle or slider makes a menu: a screen of plain text, or
// one whose widgets are all disabled, does not count.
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

// Keyboard, pad and fingers all drive the same sink, which must outlive this object since Gamepad
// keeps a reference to it.
InputDevices::InputDevices(Window& window, ControlSink& sink)
    : window_(window), sink_(sink), keyboardMouse_(sink), gamepad_(sink), fingers_(sink) {}

// Mouse buttons and keys share one set of names; SDL is asked only when the name is no mouse
// button's.
bool KnownKeyName(std::string_view name) {
  return MouseButtonOf(name) != 0 || SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

// Puts a made-up press or release in SDL's queue, so the next Poll takes it through the same path
// as a real one. False when the name is unknown or SDL does not queue the event.
bool PushKeyEvent(std::string_view name, bool down) {
  if (const int button = MouseButtonOf(name)) {
    // Where the pointer is, as a real press would be.
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = static_cast<Uint8>(button);
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
  }
  const SDL_Scancode key = SDL_GetScancodeFromName(std::string(name).c_str());
  if (key == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  // Bindings go by scancode, the key's place; the symbol is filled in too, from the current
  // layout, as in a real event.
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  return SDL_PushEvent(&event) == 1;
}

// A key's name stands for its place on the board, its label for what the player's layout has
// there: on a French layout the key named "Q" is labelled "A". Without a label the name itself is
// shown.
std::string KeyLabel(std::string_view name) {
  if (MouseButtonOf(name)) return std::string(name);
  const SDL_Scancode key = SDL_GetScancodeFromName(std::string(name).c_str());
  const char* label = key == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetKeyName(SDL_GetKeyFromScancode(key));
  return label && *label ? std::string(label) : std::string(name);
}

bool KnownPadButton(std::string_view name) { return PadInputOf(name) >= 0; }

std::string PadButtonLabel(std::string_view name) {
  static const std::map<std::string_view, std::string_view> labels = {
      {"a", "A"},       {"b", "B"},          {"x", "X"},        {"y", "Y"},           {"back", "BACK"},
      {"guide", "GUIDE"}, {"start", "START"}, {"leftstick", "LS"}, {"rightstick", "RS"}, {"leftshoulder", "LB"},
      {"rightshoulder", "RB"}, {"dpup", "D-PAD UP"}, {"dpdown", "D-PAD DOWN"}, {"dpleft", "D-PAD LEFT"},
      {"dpright", "D-PAD RIGHT"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"}};
  const auto found = labels.find(name);
  // A name the table lacks is shown as it stands.
  return found == labels.end() ? std::string(name) : std::string(found->second);
}

// Runs every poll, but reads the bindings again only when their stored text changed. Keyboard and
// pad are compared apart, so a change to one does not rebuild the other.
void InputDevices::FollowKeyBindings(engine::World& world) {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(world);
  // Each hook is filled only while empty, so one set elsewhere stays.
  if (!layout.labelOf) layout.labelOf = KeyLabel;
  if (!layout.knownKey) layout.knownKey = KnownKeyName;
  if (!layout.padLabelOf) layout.padLabelOf = PadButtonLabel;
  if (!layout.knownPadButton) layout.knownPadButton = KnownPadButton;
  std::string keys = world.settings().GetString(rig::kKeyBindingsKey);
  std::string pad = world.settings().GetString(rig::kPadBindingsKey);
  if (bindingsRead_ && keys == keyBindingsText_ && pad == padBindingsText_) return;
  if (!bindingsRead_ || keys != keyBindingsText_) {
    keyboardMouse_.SetBindings(rig::KeyBindings::Read(world.settings(), KnownKeyName, std::cerr));
  }
  if (!bindingsRead_ || pad != padBindingsText_) {
    gamepad_.SetBindings(rig::KeyBindings::Read(world.settings(), KnownPadButton, std::cerr, rig::BindingDevice::Pad));
  }
  // The flag forces the first read, even if the stored texts happen to equal the members' starting
  // values.
  bindingsRead_ = true;
  keyBindingsText_ = std::move(keys);
  padBindingsText_ = std::move(pad);
}

// True means the event is spent and no other device sees it. Nothing is taken unless the layout is
// listening for an action's new key.
bool InputDevices::KeyForRebinding(engine::World& world, const SDL_Event& event) {
  rig::KeyboardLayout* layout = world.system<rig::KeyboardLayout>();
  if (!layout || layout->listeningFor.empty()) return false;
  const bool forPad = layout->listeningDevice == rig::BindingDevice::Pad;
  if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERAXISMOTION) {
    // While the screen listens a pad's button or trigger never plays; it binds only while the
    // pad's bindings are shown.
    const std::string pressed = gamepad_.PressedForBinding(event);
    if (!pressed.empty() && forPad) layout->Take(world, rig::BindingDevice::Pad, pressed);
    // A pad button going down is swallowed even when it binds nothing. An axis event that is no
    // fresh pull passes on, so sticks keep reporting and a trigger held from before can end its
    // action.
    return !pressed.empty() || event.type == SDL_CONTROLLERBUTTONDOWN;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID && !forPad) {
    // The mouse's buttons bind as keys do; its release then finds nothing pressed.
    if (const std::string_view name = MouseButtonName(event.button.button); !name.empty()) layout->TakeKey(world, name);
    return true;
  }
  // Key releases pass on, so a key held since before the listening began is still let go.
  if (event.type != SDL_KEYDOWN) return false;
  // Repeats are swallowed without binding: a key still held from choosing the action would
  // otherwise bind itself.
  if (event.key.repeat) return true;
  if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
    layout->Cancel();  // Escape keeps the key the action had
  } else if (const char* name = SDL_GetScancodeName(event.key.keysym.scancode); name && *name) {
    layout->TakeKey(world, name);  // binds only while the keyboard's bindings are shown
  }
  return true;
}

bool InputDevices::mouseCaptured() const { return window_.mouseCaptured(); }

void InputDevices::SetCapture(bool captured) {
  // Without a change nothing is released, so asking for the state the mouse is already in does not
  // cut off what it holds.
  if (captured == window_.mouseCaptured()) return;
  // What the captured mouse held (a shot, an aim) ends when it is released.
  if (!captured) keyboardMouse_.ReleaseAll();
  window_.SetMouseCaptured(captured);
  pointer_.Leave();
}

// Everything held is let go before the game is paused, because the releases will go to another
// window and never arrive here. SetCapture lets go of the mouse only if it was captured, so
// keyboardMouse_ is released on its own as well.
void InputDevices::FocusLost(engine::World& world) {
  SetCapture(false);
  recapture_.FocusLost();
  keyboardMouse_.ReleaseAll();
  gamepad_.ReleaseAll();
  fingers_.LiftAll(world, window_.pointSize());
  if (mouseOnControl_) {
    // The point lies outside the screen, whose origin is its bottom-left corner, so the finger is
    // not lifted over a control.
    sink_.FingerUp(kMouseFinger, {-1, -1}, window_.pointSize());
    mouseOnControl_ = false;
  }
  if (PressPauseButton(world, window_.pointSize())) return;
  // No pause button on screen: while the game runs with no menu up, the player's pause control
  // pauses it (it flips, so a game already paused is left alone).
  if (world.time().timeScale() > 0 && !MenuShown(world)) {
    // Pressed and released at once, so the pause control is not left held.
    sink_.PressButton(control::kPause);
    sink_.ReleaseButton(control::kPause);
  }
}

// Bindings and scales come before the events, so a change in the settings holds for this frame's
// input. The result is false once a quit or close was seen; Handle stands first in the loop's
// `&&`, so the events queued behind it are still handled.
bool InputDevices::Poll(engine::World& world, float secondsSinceLastPoll) {
  SDL_Event event;
  bool open = true;
  FollowKeyBindings(world);
  FollowLookScales(world);
  while (SDL_PollEvent(&event)) open = Handle(world, event) && open;
  // After the events, so both sticks are read at their newest position.
  gamepad_.Update(secondsSinceLastPoll);
  navigation_.StickFrame(world, gamepad_.leftStick(), secondsSinceLastPoll, window_.pointSize());
  ShowTouchControls(world);
  const bool newScene = world.activeScene().name != sceneName_;
  sceneName_ = world.activeScene().name;
  bool release = false;
  const bool capture = recapture_.Frame(window_.mouseCaptured(), world.time().timeScale() <= 0, newScene, release);
  // Release goes before capture: if both are asked for in one frame, the mouse ends up captured.
  if (release) SetCapture(false);
  if (capture) SetCapture(true);
  return open;
}

// Read anew each poll, so a changed sensitivity works from the next frame on.
void InputDevices::FollowLookScales(engine::World& world) {
  const game::PlayerOptions options = game::ReadPlayerOptions(world.settings());
  gamepad_.SetLookScale(game::LookMotionScale(options, game::LookDevice::Pad));
  fingers_.SetLookScale(game::LookMotionScale(options, game::LookDevice::Touch));
}

// In the automatic mode the controls come and go with the device used last, as NoteDevice records
// it.
void InputDevices::ShowTouchControls(engine::World& world) {
  const game::TouchControlsMode mode = game::ReadPlayerOptions(world.settings()).touchControls;
  const bool shown = mode == game::TouchControlsMode::Shown || (mode == game::TouchControlsMode::Automatic && touchPlayer_);
  rig::Controls::Of(world).SetTouchOnlyControlsShown(shown);
}

void InputDevices::NoteDevice(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
      touchPlayer_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. Counting those would let a tap on the screen
      // end touch play again.
      if (event.button.which != SDL_TOUCH_MOUSEID) touchPlayer_ = false;
      break;
    case SDL_KEYDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      touchPlayer_ = false;
      break;
    default:
      break;
  }
}

// F11, or Alt with either Enter key. A repeat changes nothing but is still used up, so a held
// Alt+Enter does not reach the menus as Enter.
bool InputDevices::ToggleFullscreenKey(engine::World& world, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Scancode key = event.key.keysym.scancode;
  const bool altEnter = (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
  if (key != SDL_SCANCODE_F11 && !altEnter) return false;
  // Stored like the options' toggle, which the window follows; a held key switches once.
  if (!event.key.repeat) world.settings().SetInt(game::kFullscreenKey, window_.fullscreen() ? 0 : 1);
  return true;
}

// A left press goes to the first that takes it: the look pad or a touch control hidden on the
// desktop, then an on-screen control as a finger, then a menu widget, then the game itself. The
// mouse is captured only while time runs, so a click beside a paused menu's widgets leaves it
// free.
void InputDevices::HandleMouseButton(engine::World& world, const SDL_Event& event) {
  if (event.button.button != SDL_BUTTON_LEFT) return;
  const engine::Vector2 size = window_.pointSize();
  const engine::Vector2 windowPoint{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
  const engine::Vector2 screenPoint = ToScreenPoint(windowPoint, size);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    navigation_.Forget();
    // The look pad is a phone's stand-in for a mouse: on the desktop a click there plays, as does
    // a click on a touch control the window does not show.
    const auto* hit = engine::UIHitTest(world, screenPoint, size);
    const auto* control = dynamic_cast<const rig::TouchControl*>(hit);
    if (dynamic_cast<const rig::TouchPad*>(hit) || (control && control->hiddenWithoutTouch())) {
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
  // The pointer gets the release even when an on-screen control had the press.
  pointer_.Release(world, windowPoint, size);
}

// False only for a quit or a closed window; any other event returns true, used or not. The order
// of the handlers is their priority: rebinding comes before menu navigation and play, so a key
// being bound does not also act.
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
      // Escape frees the mouse but is not used up: it goes on to the handlers below like any other
      // key.
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && window_.mouseCaptured()) {
        SetCapture(false);
        recapture_.EscapePressed();
      }
      break;
    default:
      break;
  }
  // Before the handlers, since one that uses the event returns at once and the device would go
  // unnoticed.
  NoteDevice(event);
  if (ToggleFullscreenKey(world, event)) return true;
  if (KeyForRebinding(world, event)) return true;
  if (navigation_.Handle(world, event, size)) return true;
  if (gamepad_.Handle(event)) return true;
  if (fingers_.Handle(world, event, size)) return true;
  const bool captured = window_.mouseCaptured();
  if (keyboardMouse_.Handle(event, captured)) return true;
  // While the mouse is captured, its leftover events stop here and cannot reach the menus or
  // on-screen controls.
  if (captured) return true;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (mouseOnControl_) {
        // A drag begun on an on-screen control keeps moving it as its finger, even past the
        // control's edge, while the menu pointer follows too.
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
