#pragma once

// Which keys do what, as the player chose: every action a key can do (the four moves and the
// rig's buttons) with its keys, named by their place on the keyboard as a US layout labels them
// ("W", "Space", "Left Shift"), so a binding means the same key on any layout. The mouse's
// buttons bind as keys do ("Mouse Left", "Mouse Right", "Mouse Middle", "Mouse 4", "Mouse 5").
// The window turns the names into its keys and labels them as the player's layout does.
//
// A pad's buttons are bound the same way under "PadBindings", by SDL's names of them ("a",
// "leftshoulder", "dpup"), its two triggers among them ("lefttrigger", "righttrigger"). Keys are stored under "KeyBindings" as text, a line per key of an action: "Jump=Space" (a second line
// "Jump=J" adds a key); "Jump=" leaves it without a key. Actions not stored keep their defaults. A line naming no action, or a key the
// window does not know, is refused with a line on the error stream naming it, and the action
// keeps its default. Binding a key that another action holds takes it from that action, which is
// then left without a key and reported, so the player sees it; two actions that share a key in
// the stored text are both kept and reported as sharing it until one is rebound.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace rig {

struct KeyAction {
  std::string_view name;                     // the rig's button, or a move
  std::string_view label;                    // as the rebinding screen shows it
  std::vector<std::string_view> keys;        // the keyboard's defaults
  std::vector<std::string_view> padButtons;  // a pad's defaults, by SDL's names ("a", "leftshoulder")
};

// Keys and a pad's buttons are bound alike, each stored under its own key. A pad moves by its
// left stick, so the moves take no pad buttons.
enum class BindingDevice { Keyboard, Pad };

// Every action a key can be bound to, in the rebinding screen's order.
const std::vector<KeyAction>& KeyActions();

inline constexpr std::string_view kMoveForward = "MoveForward";
inline constexpr std::string_view kMoveBack = "MoveBack";
inline constexpr std::string_view kMoveLeft = "MoveLeft";
inline constexpr std::string_view kMoveRight = "MoveRight";
inline constexpr const char* kKeyBindingsKey = "KeyBindings";
inline constexpr const char* kPadBindingsKey = "PadBindings";
const char* StoredKeyOf(BindingDevice device);
// Whether a pad's button can do this action (not a move).
bool PadCanBind(std::string_view action);

class KeyBindings {
public:
  // Whether a key name is one the window knows; without one every name is taken.
  using KeyKnown = std::function<bool(std::string_view)>;

  static KeyBindings Defaults(BindingDevice device = BindingDevice::Keyboard);
  // The stored bindings over the defaults; refused lines are said on `problems`.
  static KeyBindings Read(const engine::SettingsStore& settings, const KeyKnown& known, std::ostream& problems,
                          BindingDevice device = BindingDevice::Keyboard);

  void Store(engine::SettingsStore& settings) const;
  // Gives `action` the one key `key`. Returns the action that held it before and lost it, or
  // empty.
  std::string Bind(std::string_view action, std::string_view key);

  const std::vector<std::string>& KeysOf(std::string_view action) const;
  // The actions that hold `key`, in the screen's order.
  std::vector<std::string> ActionsOf(std::string_view key) const;
  // Whether another action holds one of this action's keys.
  bool SharesAKey(std::string_view action) const;

private:
  BindingDevice device_ = BindingDevice::Keyboard;
  std::map<std::string, std::vector<std::string>, std::less<>> keys_;
};

// What the window knows of the player's keyboard and what the rebinding screen asks of it.
class KeyboardLayout final : public engine::WorldSystem {
public:
  static KeyboardLayout& Of(engine::World& world);

  // The label of a key on the player's layout, and of a pad's button (the window sets them); the
  // name itself otherwise.
  std::function<std::string(std::string_view)> labelOf;
  std::function<std::string(std::string_view)> padLabelOf;
  KeyBindings::KeyKnown knownKey;
  KeyBindings::KeyKnown knownPadButton;
  std::string Label(BindingDevice device, std::string_view name) const;
  const KeyBindings::KeyKnown& Known(BindingDevice device) const {
    return device == BindingDevice::Pad ? knownPadButton : knownKey;
  }

  // The rebinding screen waits for a key or a pad's button for this action; empty when it waits
  // for none.
  std::string listeningFor;
  BindingDevice listeningDevice = BindingDevice::Keyboard;
  // The action that lost its key to the last binding made here; empty when none did.
  std::string displaced;

  // The key or pad button the player pressed while the screen listened: bound to the action
  // listened for and stored, when it is of the device listened for (a key pressed while the pad's
  // bindings are shown binds nothing). Cancel stops listening and binds nothing.
  void Take(engine::World& world, BindingDevice device, std::string_view name);
  void TakeKey(engine::World& world, std::string_view key) { Take(world, BindingDevice::Keyboard, key); }
  void Cancel() { listeningFor.clear(); }
};

}  // namespace rig
