/*
 * Shows the key or pad bindings as rows of text and starts a wait for a new one. Pressing a row
 * only writes a request into the KeyboardLayout shared through the world. The binding itself is
 * made and stored outside this class, so Refresh runs each frame and rebuilds the rows and the
 * status line from the store and that layout. Every operation changes the layout or the store
 * first and calls Refresh last, so the screen shows the new state at once.
 */
#include "game/menus/key_bindings_menu.h"

#include <sstream>

#include "engine/core/world.h"
#include "rig/key_bindings.h"

namespace game {

namespace {

const engine::Color kRowColor{1, 0.88f, 0.7f, 1};
const engine::Color kWaitingColor{1, 0.85f, 0.2f, 1};
const engine::Color kProblemColor{1, 0.3f, 0.25f, 1};

// Looks the action up in the table of key actions; a name the table lacks is returned as it
// stands, so a message still has something to show.
std::string LabelOf(std::string_view action) {
  for (const rig::KeyAction& a : rig::KeyActions()) {
    if (a.name == action) return std::string(a.label);
  }
  return std::string(action);
}

}  // namespace

void KeyBindingsMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("list", list);
  v("status", status);
  v("title", title);
  v("deviceLabel", deviceLabel);
  v.State("padShown", padShown_);
  v.Op<&KeyBindingsMenu::Listen>("Listen");
  v.Op<&KeyBindingsMenu::ResetToDefaults>("ResetToDefaults");
  v.Op<&KeyBindingsMenu::SwitchDevice>("SwitchDevice");
}

// The layout outlives one showing of this screen, so a wait or a displaced action from an earlier
// visit is dropped before the first Refresh can show it.
void KeyBindingsMenu::OnEnable() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.Cancel();
  layout.displaced.clear();
  Refresh();
}

void KeyBindingsMenu::OnDisable() {
  // Ends a wait left open, so a key pressed after the screen has gone is not taken as a binding.
  // The world can already be gone here, hence the check.
  if (engine::World* w = world()) rig::KeyboardLayout::Of(*w).Cancel();
}

void KeyBindingsMenu::Update() { Refresh(); }

void KeyBindingsMenu::Listen(std::string action) {
  if (padShown_ && !rig::PadCanBind(action)) return;  // a pad moves by its stick
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  // A refused press has returned above, so it leaves an earlier wait untouched. From here the last
  // displaced action is forgotten, and its keyless row goes back to the plain colour.
  layout.displaced.clear();
  layout.listeningFor = std::move(action);
  layout.listeningDevice = padShown_ ? rig::BindingDevice::Pad : rig::BindingDevice::Keyboard;
  Refresh();
}

void KeyBindingsMenu::SwitchDevice() {
  // Flipped before Refresh, which picks the device from it. A wait started for the other device is
  // cancelled, since listeningDevice still names that one.
  padShown_ = !padShown_;
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.Cancel();
  layout.displaced.clear();
  Refresh();
}

void KeyBindingsMenu::ResetToDefaults() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.Cancel();
  layout.displaced.clear();
  // Builds the defaults of the device on show only. Stored before Refresh, which reads the
  // bindings back from the settings.
  rig::KeyBindings::Defaults(padShown_ ? rig::BindingDevice::Pad : rig::BindingDevice::Keyboard).Store(world()->settings());
  Refresh();
}

void KeyBindingsMenu::Refresh() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  const rig::BindingDevice device = padShown_ ? rig::BindingDevice::Pad : rig::BindingDevice::Keyboard;
  std::ostringstream said;  // bad stored lines are the window's to report, once
  const rig::KeyBindings bindings = rig::KeyBindings::Read(world()->settings(), layout.Known(device), said, device);
  if (title) title->SetText(padShown_ ? "PAD BUTTONS" : "KEYS");
  if (deviceLabel) deviceLabel->SetText(padShown_ ? "SHOW KEYS" : "SHOW PAD");
  bool shared = false;
  for (const rig::KeyAction& action : rig::KeyActions()) {
    // Worked out before the row is looked up, so a shared key reaches the status line even when
    // its action has no row in the list.
    const bool sharing = bindings.SharesAKey(action.name);
    shared = shared || sharing;
    // Rows are matched by object name, so renaming a row in content makes it drop out here; a
    // missing list, row or text is skipped.
    engine::Transform* row = list ? list->transform().Find(action.name) : nullptr;
    engine::Text* text = row ? row->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) continue;
    std::string line = std::string(action.label) + ": ";
    const std::vector<std::string>& keys = bindings.KeysOf(action.name);
    if (layout.listeningFor == action.name) {
      text->SetText(line + (padShown_ ? "PRESS A BUTTON" : "PRESS A KEY"));
      text->SetColor(kWaitingColor);
      continue;
    }
    if (padShown_ && !rig::PadCanBind(action.name)) {
      text->SetText(line + "LEFT STICK");
      text->SetColor(kRowColor);
      continue;
    }
    // Two keys labelled W and UP read "W / UP"; the separator goes before every key but the first.
    for (size_t i = 0; i < keys.size(); ++i) line += (i ? " / " : "") + layout.Label(device, keys[i]);
    if (keys.empty()) line += "NONE";
    text->SetText(line);
    // An action left without a key by a binding stands out; one without a key by default does not.
    text->SetColor(sharing || (keys.empty() && action.name == layout.displaced) ? kProblemColor : kRowColor);
  }
  if (!status) return;
  // Back to the plain colour first, as only the two problem messages below set another. An open
  // wait comes before a displaced action, that before a shared key, and the help text is last.
  status->SetColor(kRowColor);
  if (!layout.listeningFor.empty()) {
    status->SetText((padShown_ ? "PRESS A PAD BUTTON OR TRIGGER FOR " : "PRESS A KEY OR MOUSE BUTTON FOR ") + LabelOf(layout.listeningFor) +
                    " (ESCAPE: NO CHANGE)");
  } else if (!layout.displaced.empty() && bindings.KeysOf(layout.displaced).empty()) {
    // Reached only while the displaced action still has no key. Once it gets one the message goes
    // by itself, without displaced being cleared.
    status->SetText("THAT KEY WAS " + LabelOf(layout.displaced) + "'S: GIVE " + LabelOf(layout.displaced) + " A NEW ONE");
    status->SetColor(kProblemColor);
  } else if (shared) {
    status->SetText("TWO ACTIONS SHARE A KEY: REBIND ONE OF THE RED ROWS");
    status->SetColor(kProblemColor);
  } else {
    status->SetText(padShown_ ? "CLICK AN ACTION, THEN PRESS ITS NEW PAD BUTTON OR TRIGGER"
                              : "CLICK AN ACTION, THEN PRESS ITS NEW KEY OR MOUSE BUTTON");
  }
}

}  // namespace game
