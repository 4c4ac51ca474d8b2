/*
 * Keeps the player's choice of keys as a map from action to key names and moves it to and from the
 * settings as text. One table fixes which action names are accepted, their defaults and the order
 * they are written and listed in. Read lays the stored lines over those defaults, Bind changes the
 * result and Store writes it back whole. Take runs these three in a row when a press answers the
 * rebinding screen, so the settings text, not an object here, carries the bindings from one press
 * to the next.
 */
#include "rig/key_bindings.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "rig/control_names.h"

namespace rig {

const std::vector<KeyAction>& KeyActions() {
  static const std::vector<KeyAction> actions = {
      {kMoveForward, "FORWARD", {"W", "Up"}, {}},
      {kMoveBack, "BACK", {"S", "Down"}, {}},
      {kMoveLeft, "LEFT", {"A", "Left"}, {}},
      {kMoveRight, "RIGHT", {"D", "Right"}, {}},
      {control::kAttack, "FIRE", {"Mouse Left"}, {"righttrigger"}},
      {control::kZoom, "ZOOM", {"Mouse Right"}, {"lefttrigger"}},
      {control::kJump, "JUMP", {"Space"}, {"a"}},
      {control::kRun, "RUN", {"Left Shift", "Right Shift"}, {"leftstick"}},
      {control::kCrouch, "CROUCH", {"Left Ctrl", "Right Ctrl"}, {"b"}},
      {control::kReload, "RELOAD", {"R"}, {"x"}},
      {control::kInteract, "INTERACT", {"E"}, {"y"}},
      {control::kPreviousWeapon, "PREVIOUS WEAPON", {"Q"}, {"leftshoulder"}},
      {control::kNextWeapon, "NEXT WEAPON", {"F"}, {"rightshoulder"}},
      {control::kPause, "PAUSE", {"Escape"}, {"start"}},
      {control::kLoadoutSlot[0], "WEAPON 1", {"1"}, {}},
      {control::kLoadoutSlot[1], "WEAPON 2", {"2"}, {}},
      {control::kLoadoutSlot[2], "WEAPON 3", {"3"}, {}},
      {control::kLoadoutSlot[3], "WEAPON 4", {"4"}, {}},
      {control::kLoadoutSlot[4], "WEAPON 5", {"5"}, {}},
  };
  return actions;
}

namespace {

bool IsAction(std::string_view name) {
  const auto& actions = KeyActions();
  return std::any_of(actions.begin(), actions.end(), [name](const KeyAction& a) { return a.name == name; });
}

}  // namespace

const char* StoredKeyOf(BindingDevice device) { return device == BindingDevice::Pad ? kPadBindingsKey : kKeyBindingsKey; }

// True as well for a name that is no action at all, so Read asks IsAction first. The weapon slots
// have no pad defaults but pass here, so a pad button can still be bound to them.
bool PadCanBind(std::string_view action) {
  return action != kMoveForward && action != kMoveBack && action != kMoveLeft && action != kMoveRight;
}

KeyBindings KeyBindings::Defaults(BindingDevice device) {
  KeyBindings bindings;
  bindings.device_ = device;
  for (const KeyAction& action : KeyActions()) {
    const auto& keys = device == BindingDevice::Pad ? action.padButtons : action.keys;
    bindings.keys_[std::string(action.name)] = {keys.begin(), keys.end()};
  }
  return bindings;
}

KeyBindings KeyBindings::Read(const engine::SettingsStore& settings, const KeyKnown& known, std::ostream& problems,
                              BindingDevice device) {
  KeyBindings bindings = Defaults(device);
  const char* storedKey = StoredKeyOf(device);
  std::istringstream text(settings.GetString(storedKey));
  std::vector<std::string> stored;  // the actions read so far: their first line replaces the defaults
  int number = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    if (line.empty()) continue;
    const auto refuse = [&](const std::string& why) {
      problems << "stored settings: \"" << storedKey << "\" line " << number << " \"" << line << "\": " << why
               << "; left out\n";
    };
    // The first equals sign splits the line, so a key may itself be one: "Jump==" is the action
    // Jump with the key "=".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      refuse("expected Action=Key");
      continue;
    }
    const std::string action = line.substr(0, equals);
    const std::string key = line.substr(equals + 1);
    if (!IsAction(action) || (device == BindingDevice::Pad && !PadCanBind(action))) {
      refuse("\"" + action + "\" names no action" + (IsAction(action) ? " of a pad's buttons" : ""));
      continue;
    }
    // An empty key skips this test because "Jump=" is how an action without keys is stored.
    if (!key.empty() && known && !known(key)) {
      refuse("\"" + key + "\" names no key");
      continue;
    }
    std::vector<std::string>& keys = bindings.keys_[action];
    // Only a line that passed the tests clears the defaults, and only once per action:
    // "Jump=Space" then "Jump=J" gives Space and J, while an action whose lines were all refused
    // keeps its defaults.
    if (std::find(stored.begin(), stored.end(), action) == stored.end()) {
      stored.push_back(action);
      keys.clear();
    }
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return bindings;
}

void KeyBindings::Store(engine::SettingsStore& settings) const {
  std::string text;
  for (const KeyAction& action : KeyActions()) {
    // A pad's moves are its stick's: a line for them would be refused when read back.
    if (device_ == BindingDevice::Pad && !PadCanBind(action.name)) continue;
    const std::vector<std::string>& keys = KeysOf(action.name);
    // Without this line Read would find nothing stored for the action and give it its default keys
    // again.
    if (keys.empty()) text += std::string(action.name) + "=\n";
    for (const std::string& key : keys) text += std::string(action.name) + "=" + key + "\n";
  }
  settings.SetString(StoredKeyOf(device_), text);
}

std::string KeyBindings::Bind(std::string_view action, std::string_view key) {
  std::string displaced;
  // The key is taken from every other action that holds it, but only the first in name order is
  // returned. An action with a second key keeps that one: from the defaults, binding Left Shift
  // elsewhere leaves RUN with Right Shift, and its action is still returned.
  for (auto& [other, keys] : keys_) {
    if (other == action) continue;
    const auto held = std::find(keys.begin(), keys.end(), key);
    if (held == keys.end()) continue;
    keys.erase(held);
    if (displaced.empty()) displaced = other;
  }
  // Replaces the whole list, so a second key the action had is dropped.
  keys_[std::string(action)] = {std::string(key)};
  return displaced;
}

const std::vector<std::string>& KeyBindings::KeysOf(std::string_view action) const {
  // Static, so the reference returned for an unknown action stays valid after the call.
  static const std::vector<std::string> kNone;
  const auto found = keys_.find(action);
  return found == keys_.end() ? kNone : found->second;
}

std::vector<std::string> KeyBindings::ActionsOf(std::string_view key) const {
  std::vector<std::string> actions;
  for (const KeyAction& action : KeyActions()) {
    const std::vector<std::string>& keys = KeysOf(action.name);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) actions.emplace_back(action.name);
  }
  return actions;
}

bool KeyBindings::SharesAKey(std::string_view action) const {
  for (const std::string& key : KeysOf(action)) {
    // ActionsOf counts this action too, so a second entry means another one holds the key.
    if (ActionsOf(key).size() > 1) return true;
  }
  return false;
}

KeyboardLayout& KeyboardLayout::Of(engine::World& world) {
  if (auto* layout = world.system<KeyboardLayout>()) return *layout;
  return *world.AddSystem(std::make_unique<KeyboardLayout>());
}

std::string KeyboardLayout::Label(BindingDevice device, std::string_view name) const {
  const auto& label = device == BindingDevice::Pad ? padLabelOf : labelOf;
  return label ? label(name) : std::string(name);
}

void KeyboardLayout::Take(engine::World& world, BindingDevice device, std::string_view name) {
  // A press from the other device leaves the screen still listening.
  if (listeningFor.empty() || device != listeningDevice) return;
  // Problems of the stored text were said when it was first read; a bind stores a clean text.
  std::ostringstream ignored;
  KeyBindings bindings = KeyBindings::Read(world.settings(), Known(device), ignored, device);
  displaced = bindings.Bind(listeningFor, name);
  bindings.Store(world.settings());
  // Cleared only after Bind, which reads the action's name from this string through a view.
  listeningFor.clear();
}

}  // namespace rig
