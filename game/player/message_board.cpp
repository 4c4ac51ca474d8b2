/*
 * Counts a message's time down each frame and blanks the text component on the same object once it
 * runs out.
 */
#include "game/player/message_board.h"

#include "engine/core/world.h"

namespace game {

void MessageBoard::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("timeToShowMessage", timeToShowMessage, engine::Range(0, 60));
  v.State("timeLeft", timeLeft_);
  v.State("messageToShow", messageToShow_);
  v.Op<&MessageBoard::SetMessageToShow>("SetMessageToShow");
}

void MessageBoard::Awake() { text_.Reset(GetComponent<engine::Text>()); }

void MessageBoard::SetMessageToShow(std::string message) {
  messageToShow_ = std::move(message);
  // Restarts in full, even when the previous message had time left.
  timeLeft_ = timeToShowMessage;
  if (text_) text_->SetText(messageToShow_);
}

void MessageBoard::Update() {
  if (timeLeft_ > 0) timeLeft_ -= world()->time().deltaTime();
  // Blanks only the display; messageToShow_ keeps the last message.
  if (timeLeft_ <= 0 && text_) text_->SetText("");
}

}  // namespace game
