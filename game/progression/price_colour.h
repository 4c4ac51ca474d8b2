#pragma once

// A price in the shops reads at a glance as one the player can pay (green) or not yet (red).

#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace game {

inline constexpr engine::Color kAffordablePrice{0.45f, 0.95f, 0.45f, 1};
inline constexpr engine::Color kUnaffordablePrice{1, 0.35f, 0.3f, 1};

// Colours `price` by whether `orbs` pay `cost`.
void ShowAffordability(engine::Text& price, long long cost, long long orbs);

}  // namespace game
