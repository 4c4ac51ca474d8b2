#include "engine/render_data/texture_patterns.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A well-mixed 32-bit hash of a lattice point: the same point always gives the same value.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

int Wrap(int i, int period) { return ((i % period) + period) % period; }
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Two octaves of grain, the second finer; wraps with the picture.
float Grain(float u, float v, int periodX, int periodY, uint32_t seed) {
  return 0.65f * TilingNoise(u * static_cast<float>(periodX), v * static_cast<float>(periodY), periodX, periodY, seed) +
         0.35f * TilingNoise(u * static_cast<float>(periodX * 2), v * static_cast<float>(periodY * 2), periodX * 2,
                             periodY * 2, seed + 7);
}

// Where (u, v) falls in a grid of cells × rows, each row shifted along by `shift(row)` of a cell.
struct GridPoint {
  int column, row;
  float fx, fy;      // within the cell, 0 to 1
  float edge;        // distance to the nearest cell edge, in seam widths
};

template <class Shift>
GridPoint Locate(const PatternShape& s, float u, float v, Shift shift) {
  GridPoint p;
  const float y = v * static_cast<float>(s.rows);
  p.row = std::min(static_cast<int>(std::floor(y)), s.rows - 1);
  p.fy = y - static_cast<float>(p.row);
  const float x = u * static_cast<float>(s.cells) + shift(p.row);
  const int column = static_cast<int>(std::floor(x));
  p.fx = x - static_cast<float>(column);
  p.column = Wrap(column, s.cells);
  // The seam is a share of the shorter side, so tall and wide blocks get mortar of one width.
  const float cellW = 1.0f / static_cast<float>(s.cells), cellH = 1.0f / static_cast<float>(s.rows);
  const float seam = std::max(s.seam * std::min(cellW, cellH), 1e-6f);
  const float dx = std::min(p.fx, 1 - p.fx) * cellW / seam;
  const float dy = std::min(p.fy, 1 - p.fy) * cellH / seam;
  p.edge = std::min(dx, dy);
  return p;
}

}  // namespace

float TilingNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  periodX = std::max(periodX, 1);
  periodY = std::max(periodY, 1);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float sx = Smooth(x - static_cast<float>(ix)), sy = Smooth(y - static_cast<float>(iy));
  const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX), y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
  const float bottom = Hash(x0, y0, seed) + (Hash(x1, y0, seed) - Hash(x0, y0, seed)) * sx;
  const float top = Hash(x0, y1, seed) + (Hash(x1, y1, seed) - Hash(x0, y1, seed)) * sx;
  return bottom + (top - bottom) * sy;
}

float BlocksPattern(const PatternShape& s, float u, float v) {
  // Every other course is laid half a block along, as a mason would.
  const GridPoint p = Locate(s, u, v, [](int row) { return (row % 2) * 0.5f; });
  const float grain = Grain(u, v, s.cells * 4, s.rows * 4, s.seed);
  if (p.edge < 1) return 0.85f + 0.15f * grain;
  // Each block its own shade; its edges worn a little darker, as stone is.
  const float tone = Hash(p.column, p.row, s.seed) * 0.4f;
  const float wear = p.edge < 2.5f ? (2.5f - p.edge) * 0.08f : 0;
  return std::clamp(tone + wear + s.grain * (grain - 0.5f), 0.0f, 0.8f);
}

float PlanksPattern(const PatternShape& s, float u, float v) {
  // Boards run across; each board's joints fall at its own place along it.
  const GridPoint p = Locate(s, u, v, [&s](int row) { return Hash(row, 11, s.seed); });
  if (p.edge < 1) return 0.9f;
  // Grain: long streaks along the board, wavering a little.
  const float streak = TilingNoise(u * static_cast<float>(s.cells * 2), v * static_cast<float>(s.rows * 10),
                                   s.cells * 2, s.rows * 10, s.seed + p.row);
  const float knot = TilingNoise(u * static_cast<float>(s.cells * 6), v * static_cast<float>(s.rows * 3), s.cells * 6,
                                 s.rows * 3, s.seed + 3);
  const float tone = Hash(p.column, p.row, s.seed + 5) * 0.3f;
  return std::clamp(tone + s.grain * (streak - 0.5f) * 1.4f + std::max(0.0f, knot - 0.8f) * 1.5f, 0.0f, 0.85f);
}

float PlatesPattern(const PatternShape& s, float u, float v) {
  const GridPoint p = Locate(s, u, v, [](int) { return 0.0f; });
  if (p.edge < 1) return 1;
  // A rivet near each corner of a plate: a bright dome with a dark rim.
  const float cellW = 1.0f / static_cast<float>(s.cells), cellH = 1.0f / static_cast<float>(s.rows);
  const float inset = 0.1f * std::min(cellW, cellH);
  const float rx = std::min(p.fx * cellW, (1 - p.fx) * cellW) - inset;
  const float ry = std::min(p.fy * cellH, (1 - p.fy) * cellH) - inset;
  const float rivet = std::sqrt(rx * rx + ry * ry) / (0.05f * std::min(cellW, cellH));
  if (rivet < 0.7f) return 0.05f;
  if (rivet < 1) return 0.8f;
  // Brushed: fine streaks along the plate, and each plate a shade of its own.
  const float brushed = TilingNoise(u * static_cast<float>(s.cells * 2), v * static_cast<float>(s.rows * 24),
                                    s.cells * 2, s.rows * 24, s.seed);
  const float tone = Hash(p.column, p.row, s.seed) * 0.25f;
  const float bevel = p.edge < 2 ? 0.25f : 0;
  return std::clamp(0.2f + tone + bevel + s.grain * (brushed - 0.5f), 0.0f, 0.9f);
}

float VeinsPattern(const PatternShape& s, float u, float v) {
  // Ridged noise: bright along the lines where the noise crosses its middle, as cracks in a crust.
  const float n = 0.6f * TilingNoise(u * static_cast<float>(s.cells), v * static_cast<float>(s.rows), s.cells, s.rows, s.seed) +
                  0.4f * TilingNoise(u * static_cast<float>(s.cells * 2), v * static_cast<float>(s.rows * 2), s.cells * 2,
                                     s.rows * 2, s.seed + 13);
  const float ridge = 1 - std::min(1.0f, std::abs(n - 0.5f) / std::max(s.seam, 1e-3f));
  return std::clamp(ridge * ridge + s.grain * (n - 0.5f), 0.0f, 1.0f);
}

}  // namespace engine
