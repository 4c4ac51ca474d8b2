#include "engine/navigation/local_avoidance.h"

#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/navigation/avoidance_params_internal.h"
#include "engine/navigation/avoidance_obstacle.h"
#include "engine/navigation/local_avoidance_agent.h"

namespace engine {
namespace {

constexpr int kMaxCircles = 32;
constexpr int kMaxSegments = 256;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Nearest point to p on the segment a-b.
Vector2 NearestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
  if (polygon.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Edges of a shape: a closed loop, or one segment for a two-vertex wall.
template <class F>
void ForEachEdge(const std::vector<Vector2>& corners, F&& edge) {
  const size_t n = corners.size();
  if (n == 2) {
    edge(corners[0], corners[1]);
    return;
  }
  for (size_t i = 0; i < n; ++i) edge(corners[i], corners[(i + 1) % n]);
}

bool Overlaps(float bottom, float top, const AvoidanceObstacle::WorldShape& shape) {
  return bottom < shape.top && top > shape.bottom;
}

// Moves a circle out of one shape, the shortest way.
Vector2 PushOut(Vector2 c, float radius, const std::vector<Vector2>& corners) {
  float bestSqr = std::numeric_limits<float>::infinity();
  Vector2 nearest{0, 0}, edgeA{0, 0}, edgeB{0, 0};
  ForEachEdge(corners, [&](Vector2 a, Vector2 b) {
    const Vector2 q = NearestOnSegment(c, a, b);
    const float d = glm::dot(c - q, c - q);
    if (d < bestSqr) {
      bestSqr = d;
      nearest = q;
      edgeA = a;
      edgeB = b;
    }
  });
  const bool inside = Inside(corners, c);
  if (!inside && bestSqr >= radius * radius) return c;
  Vector2 away = inside ? nearest - c : c - nearest;
  const float length = std::sqrt(glm::dot(away, away));
  if (length > 1e-6f) {
    away /= length;
  } else {
    // On the boundary itself: leave along the edge's normal, away from the inside.
    const Vector2 e = edgeB - edgeA;
    away = glm::normalize(Vector2{e.y, -e.x});
    if (Inside(corners, nearest + away * 1e-3f)) away = -away;
  }
  return nearest + away * radius * 1.001f;
}

// A shape grown by `grow` on every side, as a closed polygon: a two-vertex wall becomes a
// rectangle around it, a polygon gets its corners pushed out along the corner bisectors.
// Written into `out`, which is reused from call to call.
void Grown(const std::vector<Vector2>& corners, float grow, std::vector<Vector2>& out) {
  out.clear();
  if (corners.size() == 2) {
    Vector2 along = corners[1] - corners[0];
    const float length = std::sqrt(glm::dot(along, along));
    along = length > 1e-6f ? along / length : Vector2{1, 0};
    const Vector2 side{along.y, -along.x};
    const Vector2 a = corners[0] - along * grow, b = corners[1] + along * grow;
    out.assign({a + side * grow, b + side * grow, b - side * grow, a - side * grow});
    return;
  }
  float area = 0;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) area += Cross(corners[i], corners[(i + 1) % n]);
  const float outward = area > 0 ? 1.0f : -1.0f;  // which side of each edge is outside
  auto normal = [&](Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    const float length = std::sqrt(glm::dot(e, e));
    e = length > 1e-6f ? e / length : Vector2{1, 0};
    return Vector2{e.y, -e.x} * outward;
  };
  for (size_t i = 0; i < n; ++i) {
    const Vector2 prev = corners[(i + n - 1) % n], here = corners[i], next = corners[(i + 1) % n];
    const Vector2 n1 = normal(prev, here), n2 = normal(here, next);
    // Mitre: the corner of the two offset edges; very sharp corners are cut short.
    const float k = std::max(0.25f, 1 + glm::dot(n1, n2));
    out.push_back(here + (n1 + n2) * (grow / k));
  }
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Whether the straight move a-b stays out of the polygon.
bool Clear(Vector2 a, Vector2 b, const std::vector<Vector2>& polygon) {
  if (Inside(polygon, a) || Inside(polygon, b) || Inside(polygon, (a + b) * 0.5f)) return false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    if (SegmentsCross(a, b, polygon[i], polygon[(i + 1) % polygon.size()])) return false;
  }
  return true;
}

}  // namespace

struct LocalAvoidance::Impl {
  dtObstacleAvoidanceQuery* query = nullptr;
  // Scratch for NextCorner, kept to spare allocations.
  std::vector<std::vector<Vector2>> blocks;
  std::vector<Vector2> grown;
  std::vector<Vector2> nodes;
  std::vector<char> done;
  std::vector<float> cost;
  std::vector<int> from;
  dtObstacleAvoidanceParams params = AdaptiveAvoidanceParams(0.4f, 2.0f, 2);
  Impl() {
    query = dtAllocObstacleAvoidanceQuery();
    if (query && !query->init(kMaxCircles, kMaxSegments)) {
      dtFreeObstacleAvoidanceQuery(query);
      query = nullptr;
    }
  }
  ~Impl() { dtFreeObstacleAvoidanceQuery(query); }
};

LocalAvoidance& LocalAvoidance::Of(World& world) {
  if (LocalAvoidance* existing = world.system<LocalAvoidance>()) return *existing;
  return *world.AddSystem(std::make_unique<LocalAvoidance>());
}

LocalAvoidance::LocalAvoidance() : impl_(std::make_unique<Impl>()) {}

LocalAvoidance::~LocalAvoidance() {
  for (LocalAvoidanceAgent* agent : agents_) agent->system_ = nullptr;
  for (AvoidanceObstacle* obstacle : obstacles_) obstacle->system_ = nullptr;
}

void LocalAvoidance::Register(LocalAvoidanceAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}
void LocalAvoidance::Unregister(LocalAvoidanceAgent& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}
void LocalAvoidance::Register(AvoidanceObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) obstacles_.push_back(&obstacle);
}
void LocalAvoidance::Unregister(AvoidanceObstacle& obstacle) {
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

Vector3 LocalAvoidance::Steer(LocalAvoidanceAgent& agent, Vector3 position, Vector3 desired, float maxSpeed,
                              float /*dt*/) {
  dtObstacleAvoidanceQuery* query = impl_->query;
  if (!query) return desired;
  query->reset();
  const float range = std::max(0.0f, agent.neighbourDistance);
  const float radius = std::max(0.0f, agent.radius);
  const float half = std::max(0.0f, agent.height) * 0.5f;
  const float bottom = position.y - half, top = position.y + half;
  const Vector2 here{position.x, position.z};

  for (LocalAvoidanceAgent* other : agents_) {
    if (other == &agent || query->getObstacleCircleCount() >= kMaxCircles) continue;
    const Vector3 p = other->position();
    const float otherHalf = std::max(0.0f, other->height) * 0.5f;
    if (p.y - otherHalf >= top || p.y + otherHalf <= bottom) continue;
    const Vector2 d{p.x - here.x, p.z - here.y};
    if (glm::dot(d, d) > (range + other->radius) * (range + other->radius)) continue;
    const float pos[3] = {p.x, p.y, p.z};
    const float vel[3] = {other->velocity_.x, 0, other->velocity_.z};
    const float dvel[3] = {other->desiredVelocity_.x, 0, other->desiredVelocity_.z};
    query->addCircle(pos, std::max(0.0f, other->radius), vel, dvel);
  }
  for (AvoidanceObstacle* obstacle : obstacles_) {
    for (const auto& shape : obstacle->worldShapes()) {
      if (!Overlaps(bottom, top, shape)) continue;
      ForEachEdge(shape.corners, [&](Vector2 a, Vector2 b) {
        if (query->getObstacleSegmentCount() >= kMaxSegments) return;
        const Vector2 q = NearestOnSegment(here, a, b);
        if (glm::dot(here - q, here - q) > range * range) return;
        // The query reads a segment's left-hand normal as pointing into the obstacle, away from
        // us.
        if (glm::dot(b - a, b - a) < 1e-10f) return;
        if (Cross(b - a, here - a) < 0) std::swap(a, b);
        // It also tests our centre, not our circle, against segments: move each edge out toward
        // us by our radius and lengthen it as much, so the grown edges close around the corners.
        const Vector2 along = glm::normalize(b - a);
        const Vector2 toUs{along.y, -along.x};
        const Vector2 a2 = a + (toUs - along) * radius, b2 = b + (toUs + along) * radius;
        const float p[3] = {a2.x, position.y, a2.y};
        const float r[3] = {b2.x, position.y, b2.y};
        query->addSegment(p, r);
      });
    }
  }
  if (query->getObstacleCircleCount() == 0 && query->getObstacleSegmentCount() == 0) return desired;

  const float pos[3] = {position.x, position.y, position.z};
  const float vel[3] = {agent.velocity_.x, 0, agent.velocity_.z};
  const float dvel[3] = {desired.x, 0, desired.z};
  float nvel[3] = {0, 0, 0};
  query->sampleVelocityAdaptive(pos, radius, std::max(maxSpeed, 1e-3f), vel, dvel, nvel, &impl_->params);
  return {nvel[0], desired.y, nvel[2]};
}

Vector3 LocalAvoidance::NextCorner(LocalAvoidanceAgent& agent, Vector3 position, Vector3 target, float bottom,
                                   float top) {
  const float radius = std::max(0.0f, agent.radius);
  const float range = std::max(0.0f, agent.neighbourDistance) + math::Distance(position, target);
  const Vector2 start{position.x, position.z}, goal{target.x, target.z};
  // Solid areas the agent's centre must keep out of (a hair smaller than the hard limit, so a
  // centre resting on the limit still sees its way out), and the corners just outside them.
  // The blocks' lists are kept from call to call (only the first blockCount are this call's).
  std::vector<std::vector<Vector2>>& blocks = impl_->blocks;
  size_t blockCount = 0;
  std::vector<Vector2>& grown = impl_->grown;
  std::vector<Vector2>& nodes = impl_->nodes;
  nodes.assign({start, goal});
  for (AvoidanceObstacle* obstacle : obstacles_) {
    for (const auto& shape : obstacle->worldShapes()) {
      if (!Overlaps(bottom, top, shape) || shape.corners.size() < 2) continue;
      bool near = false;
      ForEachEdge(shape.corners, [&](Vector2 a, Vector2 b) {
        const Vector2 q = NearestOnSegment(start, a, b);
        near = near || glm::dot(start - q, start - q) < range * range;
      });
      if (!near) continue;
      if (blockCount == blocks.size()) blocks.emplace_back();
      Grown(shape.corners, radius * 0.99f, blocks[blockCount++]);
      Grown(shape.corners, radius * 1.1f + 0.05f, grown);
      nodes.insert(nodes.end(), grown.begin(), grown.end());
    }
  }
  auto visible = [&](Vector2 a, Vector2 b) {
    for (size_t k = 0; k < blockCount; ++k) {
      if (!Clear(a, b, blocks[k])) return false;
    }
    return true;
  };
  if (blockCount == 0 || visible(start, goal)) return target;
  for (size_t k = 0; k < blockCount; ++k) {
    if (Inside(blocks[k], goal)) return target;  // the target is against an obstacle: go straight at it
  }
  // Shortest way over the corners (few of them: the obstacles near one agent).
  const size_t n = std::min<size_t>(nodes.size(), 66);
  std::vector<float>& cost = impl_->cost;
  std::vector<int>& from = impl_->from;
  std::vector<char>& done = impl_->done;
  done.assign(n, 0);
  cost.assign(n, std::numeric_limits<float>::infinity());
  from.assign(n, -1);
  cost[0] = 0;
  for (;;) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      if (!done[i] && std::isfinite(cost[i]) && (best == n || cost[i] < cost[best])) best = i;
    }
    if (best == n || best == 1) break;
    done[best] = 1;
    for (size_t i = 0; i < n; ++i) {
      if (done[i]) continue;
      const float step = std::sqrt(glm::dot(nodes[i] - nodes[best], nodes[i] - nodes[best]));
      if (cost[best] + step < cost[i] && visible(nodes[best], nodes[i])) {
        cost[i] = cost[best] + step;
        from[i] = static_cast<int>(best);
      }
    }
  }
  if (from[1] < 0) return target;
  int next = 1;
  while (from[next] != 0) next = from[next];
  if (next == 1) return target;
  return {nodes[next].x, target.y, nodes[next].y};
}

Vector3 LocalAvoidance::Constrain(Vector3 from, Vector3 to, float radius, float bottom, float top) {
  const Vector2 start{from.x, from.z}, end{to.x, to.z};
  const float length = std::sqrt(glm::dot(end - start, end - start));
  const float stride = std::max(0.05f, radius * 0.5f);
  // Clamped as a float: a move too long (or not a number) for an int is simply the most steps.
  const float wanted = std::ceil(length / stride);
  const int steps = wanted >= 1 ? static_cast<int>(std::min(wanted, 64.f)) : (wanted < 1 ? 1 : 64);
  Vector2 c = start;
  const Vector2 step = (end - start) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    c += step;
    // Twice over, for corners where two shapes meet.
    for (int pass = 0; pass < 2; ++pass) {
      for (AvoidanceObstacle* obstacle : obstacles_) {
        for (const auto& shape : obstacle->worldShapes()) {
          if (Overlaps(bottom, top, shape)) c = PushOut(c, radius, shape.corners);
        }
      }
    }
  }
  return {c.x, to.y, c.y};
}

}  // namespace engine
