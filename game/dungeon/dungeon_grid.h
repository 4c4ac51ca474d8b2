#pragma once

// The floor's logical grid: 5 × 5 cells, four directions, and the door side each direction uses
// in the room left and in the room entered. A room's Front door faces lower x, its Back door
// higher x, its Right door higher y and its Left door lower y, so a link always joins opposite
// sides.

#include "game/common/enums.h"

namespace game {

inline constexpr int kGridSide = 5;
inline constexpr int kGridCells = kGridSide * kGridSide;

struct GridStep {
  int dx;
  int dy;
};

// Direction 0: x - 1, 1: y + 1, 2: x + 1, 3: y - 1.
inline constexpr GridStep kDirectionSteps[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
inline constexpr DoorPosition kLeavingSide[4] = {DoorPosition::Front, DoorPosition::Right, DoorPosition::Back,
                                                 DoorPosition::Left};
inline constexpr DoorPosition kEnteringSide[4] = {DoorPosition::Back, DoorPosition::Left, DoorPosition::Front,
                                                  DoorPosition::Right};

inline constexpr bool OnGrid(int x, int y) { return x >= 0 && x < kGridSide && y >= 0 && y < kGridSide; }
// The map cell of a grid cell.
inline constexpr int CellIndex(int x, int y) { return x * kGridSide + y; }

}  // namespace game
