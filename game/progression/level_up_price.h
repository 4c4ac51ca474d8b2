#pragma once

namespace game {

// The orbs the next level of a skill costs, on both level-up screens: the growth factor raised to
// the level reached so far, times the price of the first level, cut to a whole number, all in
// single precision (modifier 1.5 and base 10 give 10, 15, 22, 33 for levels 0 to 3). A price too
// large for an int (a high level, a steep factor) is the largest int, which no purse can pay.
int OrbsForLevelUp(float experienceModifier, float baseOrbsForLevelUp, int level);

}  // namespace game
