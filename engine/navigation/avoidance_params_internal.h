#pragma once

// Shared by the crowd of walkers and the flyers' avoidance; included only by navigation sources.

#include <DetourObstacleAvoidance.h>

namespace engine {

// Adaptive sampling, five directions, two rings, two refinements: light enough for a room of sixty
// chasers. Coarse sampling alone leaves agents crawling toward goals a step away; the crowd stops
// steering an agent that is settling onto the end of its path, which keeps arrivals clean.
// Walkers and flyers differ only in how much they favour their current heading and how far ahead
// they look.
inline dtObstacleAvoidanceParams AdaptiveAvoidanceParams(float velocityBias, float horizonSeconds) {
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
  p.adaptiveDepth = 2;
  return p;
}

}  // namespace engine
