#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// An enemy kind with no behaviour of its own: it is scaled on creation and stops on death like any
// other, but picks no first state, so it never acts.
class StrafeShootAI : public AIStateMachine {
  UC_COMPONENT(StrafeShootAI, AIStateMachine)
};

}  // namespace game
