#pragma once

// The eleven states every enemy switches among, one instance each, made once before first use and
// shared by all machines. A state change never creates anything.

#include "game/ai/states/charge.h"
#include "game/ai/states/chase_player.h"
#include "game/ai/states/fall_down.h"
#include "game/ai/states/fly_chase.h"
#include "game/ai/states/leap_attack.h"
#include "game/ai/states/melee_attack_state.h"
#include "game/ai/states/move_to_waypoint.h"
#include "game/ai/states/ranged_attack.h"
#include "game/ai/states/stomp_attack.h"
#include "game/ai/states/timed_chase_player.h"
#include "game/ai/states/turn_to_attack.h"

namespace game {

struct AIStates {
  static inline TimedChasePlayer timedChasePlayer;
  static inline ChasePlayer chasePlayer;
  static inline MeleeAttackState meleeAttack;
  static inline RangedAttack rangedAttack;
  static inline TurnToAttack turnToAttack;
  static inline StompAttack stompAttack;
  static inline LeapAttack leapAttack;
  static inline MoveToWaypoint moveToWaypoint;
  static inline FlyChase flyChase;
  static inline FallDown fallenDown;
  static inline Charge charge;
};

}  // namespace game
