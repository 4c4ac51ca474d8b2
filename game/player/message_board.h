#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace game {

// The HUD's one-line notice ("ROOM CLEARED", "OUT OF AMMO"): a new message replaces the old one
// and stays for timeToShowMessage seconds of game time, so it stands still while paused.
class MessageBoard : public engine::Behaviour {
  UC_COMPONENT(MessageBoard, engine::Behaviour)

public:
  float timeToShowMessage = 2;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  const std::string& messageToShow() const { return messageToShow_; }
  void SetMessageToShow(std::string message);

private:
  float timeLeft_ = 0;
  std::string messageToShow_;
  engine::Ref<engine::Text> text_;
};

}  // namespace game
