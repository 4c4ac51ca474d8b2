#include "game/menus/key_bindings_menu.h"

#include <sstream>

#include "engine/core/world.h"
#include "rig/key_bindings.h"

namespace game {

namespace {

const engine::Color kRowColor{1, 0.88f, 0.7f, 1};
const engine::Color kWaitingColor{1, 0.85f, 0.2f, 1};
const engine::Color kProblemColor{1, 0.3f, 0.25f, 1};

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
  v.Op<&KeyBindingsMenu::Listen>("Listen");
  v.Op<&KeyBindingsMenu::ResetToDefaults>("ResetToDefaults");
}

void KeyBindingsMenu::OnEnable() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.Cancel();
  layout.displaced.clear();
  Refresh();
}

void KeyBindingsMenu::OnDisable() {
  if (engine::World* w = world()) rig::KeyboardLayout::Of(*w).Cancel();
}

void KeyBindingsMenu::Update() { Refresh(); }

void KeyBindingsMenu::Listen(std::string action) {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.displaced.clear();
  layout.listeningFor = std::move(action);
  Refresh();
}

void KeyBindingsMenu::ResetToDefaults() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  layout.Cancel();
  layout.displaced.clear();
  rig::KeyBindings::Defaults().Store(world()->settings());
  Refresh();
}

void KeyBindingsMenu::Refresh() {
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(*world());
  std::ostringstream said;  // bad stored lines are the window's to report, once
  const rig::KeyBindings bindings = rig::KeyBindings::Read(world()->settings(), layout.knownKey, said);
  bool shared = false;
  for (const rig::KeyAction& action : rig::KeyActions()) {
    const bool sharing = bindings.SharesAKey(action.name);
    shared = shared || sharing;
    engine::Transform* row = list ? list->transform().Find(action.name) : nullptr;
    engine::Text* text = row ? row->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) continue;
    std::string line = std::string(action.label) + ": ";
    const std::vector<std::string>& keys = bindings.KeysOf(action.name);
    if (layout.listeningFor == action.name) {
      text->SetText(line + "PRESS A KEY");
      text->SetColor(kWaitingColor);
      continue;
    }
    for (size_t i = 0; i < keys.size(); ++i) line += (i ? " / " : "") + layout.Label(keys[i]);
    if (keys.empty()) line += "NONE";
    text->SetText(line);
    text->SetColor(keys.empty() || sharing ? kProblemColor : kRowColor);
  }
  if (!status) return;
  status->SetColor(kRowColor);
  if (!layout.listeningFor.empty()) {
    status->SetText("PRESS A KEY FOR " + LabelOf(layout.listeningFor) + " (ESCAPE KEEPS ITS KEY)");
  } else if (!layout.displaced.empty() && bindings.KeysOf(layout.displaced).empty()) {
    status->SetText("THAT KEY WAS " + LabelOf(layout.displaced) + "'S: GIVE " + LabelOf(layout.displaced) + " A NEW ONE");
    status->SetColor(kProblemColor);
  } else if (shared) {
    status->SetText("TWO ACTIONS SHARE A KEY: REBIND ONE OF THE RED ROWS");
    status->SetColor(kProblemColor);
  } else {
    status->SetText("CLICK AN ACTION, THEN PRESS ITS NEW KEY");
  }
}

}  // namespace game
