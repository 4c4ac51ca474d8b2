#pragma once

// One thing an enemy can be doing: chasing, turning, striking, leaping... A state keeps no data of
// its own. One instance of each serves every enemy at once (AIStates), reading and writing only
// the machine it is handed. A state never picks its successor: when it is done it raises one of
// the machine's finished notifications and the enemy's kind decides what comes next.

namespace engine {
class Transform;
}

namespace game {

class AIStateMachine;

class AIState {
public:
  virtual ~AIState() = default;

  virtual const char* name() const = 0;
  // Every entry starts the state's clock: the machine's timer goes back to 0. States that add to
  // their entry run this first.
  virtual void EnterState(AIStateMachine& sm);
  virtual void ExitState(AIStateMachine& /*sm*/) {}
  virtual void UpdateState(AIStateMachine& /*sm*/) {}

  // Turns the enemy about the vertical towards the target, by at most its turning rate this frame.
  void AlignBodyTo(const engine::Transform& target, AIStateMachine& sm) const;

protected:
  // Sends the navigation agent after the player. When the player cannot be reached (off the
  // walkable mesh, or only part of the way), the enemy waits where the way ends, facing the player,
  // rather than milling about; it heads off again as soon as a whole way opens.
  void HeadForPlayer(AIStateMachine& sm) const;
};

}  // namespace game
