#pragma once

#include <cstdint>

namespace engine {

// The surfaces a picture recipe can lay out: courses of blocks with mortar between them, boards
// with their grain, riveted metal plates, and branching veins. Each gives, for a point (u, v) of
// the picture (fractions, origin bottom-left), how far to blend from the recipe's first colour
// (0) to its second (1). Every pattern repeats exactly at the picture's edges, so a surface tiled
// with it shows no seam.
struct PatternShape {
  int cells = 8;       // blocks, board lengths or plates across
  int rows = 4;        // courses, boards or plates up
  float seam = 0.06f;  // mortar or seam width, as a fraction of a block's shorter side
  float grain = 0.35f; // how strongly the fine grain of the material shows
  uint32_t seed = 1;
};

float BlocksPattern(const PatternShape& shape, float u, float v);
float PlanksPattern(const PatternShape& shape, float u, float v);
float PlatesPattern(const PatternShape& shape, float u, float v);
float VeinsPattern(const PatternShape& shape, float u, float v);

// Smooth value noise on a lattice that wraps every `period` cells in both directions, in [0, 1).
float TilingNoise(float x, float y, int periodX, int periodY, uint32_t seed);

}  // namespace engine
