#pragma once

// Shared by the crowd of walkers and the flyers' avoidance; included only by navigation sources.

#include <DetourObstacleAvoidance.h>

namespace engine {

// Adaptive sampling, seven directions, two rings, three refinements: coarser sampling leaves agents
// in a pack crawling toward goals a step away; this is still cheaper than the library's default.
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
  p.adaptiveDivs = 7;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 3;
  return p;
}

}  // namespace engine
