#pragma once

#include <string>

#include "rig/key_bindings.h"

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace game {

// The rebinding screen: a row for each action a key can do (named by the action, "Jump"), showing
// the action and its keys as the player's keyboard labels them. Pressing a row waits for a key or
// a mouse button, which the window binds and stores (Escape keeps the old one). A key taken from another action
// leaves that action without a key: its row turns red and the status line names it, as do two
// actions sharing a key in a hand-edited store, until the player rebinds one.
//
// The same screen shows and binds a pad's buttons and triggers instead once switched to the pad
// (its moves are the left stick's, and cannot be rebound).
class KeyBindingsMenu : public engine::Behaviour {
  UC_COMPONENT(KeyBindingsMenu, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> list;  // holds the rows
  engine::Ref<engine::Text> status;
  engine::Ref<engine::Text> title;        // "KEYS" or "PAD BUTTONS"
  engine::Ref<engine::Text> deviceLabel;  // on the button that switches: "SHOW PAD" or "SHOW KEYS"

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Bound to each row with its action's name.
  void Listen(std::string action);
  void ResetToDefaults();
  // Between the keyboard's bindings and a pad's.
  void SwitchDevice();

private:
  void Refresh();

  bool padShown_ = false;
};

}  // namespace game
