#include "game/progression/level_up_price.h"

#include <cmath>
#include <limits>

namespace game {

int OrbsForLevelUp(float experienceModifier, float baseOrbsForLevelUp, int level) {
  const float price = std::floor(std::pow(experienceModifier, static_cast<float>(level)) * baseOrbsForLevelUp);
  constexpr float kBeyondAnyPurse = 2147483648.0f;  // 2^31, the first float past the largest int
  if (!(price < kBeyondAnyPurse)) return std::numeric_limits<int>::max();  // NaN lands here too
  return price < 0 ? 0 : static_cast<int>(price);
}

}  // namespace game
