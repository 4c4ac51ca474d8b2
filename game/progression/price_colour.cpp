/*
 * Tints a shop price; orbs exactly equal to the cost already count as enough.
 */
#include "game/progression/price_colour.h"

#include "engine/ui/text.h"

namespace game {

void ShowAffordability(engine::Text& price, long long cost, long long orbs) {
  price.color = orbs >= cost ? kAffordablePrice : kUnaffordablePrice;
}

}  // namespace game
