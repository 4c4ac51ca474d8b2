#pragma once

// Shared by the crowd of walkers and the flyers' avoidance; included only by navigation sources.

#include <DetourObstacleAvoidance.h>

namespace engine {

// Adaptive sampling, five directions on two rings: eleven candidate velocities a pass, the desired
// one among them. Walkers sample one pass: the crowd's paths already steer them round the walls,
// so the samples only choose a way past the others, and a room of sixty chasers costs half of what
// a refining second pass would. Flyers, which have no paths and must find their way round the
// registered obstacles by sampling alone, refine once more about the best sample. Coarse sampling
// alone leaves agents crawling toward goals a step away; the crowd stops steering an agent that is
// settling onto the end of its path, which keeps arrivals clean. Walkers and flyers otherwise
// differ only in how much they favour their current heading and how far ahead they look.
inline dtObstacleAvoidanceParams AdaptiveAvoidanceParams(float velocityBias, float horizonSeconds, int passes) {
  dtObstacleAvoidanceParams p{};
  p.velBias = velocityBias;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = horizonSeconds;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = static_cast<unsigned char>(passes);
  return p;
}

}  // namespace engine
