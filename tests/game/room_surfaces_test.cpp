// Every box a floor draws, as the floor loads: no two show a face in the same plane, facing the same
// way, over the same patch of it. Two such faces fight over every pixel of the patch, and the
// picture flickers between them as the player moves (a door's edge flashing its colour through a
// wall). Faces meeting back to back are fine: one of the two always faces away and is not drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

struct Box {
  std::string name;
  Vector3 low, high;
  const GameObject* part;  // the part of the room it belongs to: a side, a prop, the floor
  float floorLevel;        // the room's floor: a face lying on it, facing down, is never seen
};

// The world box of a "box" primitive whose turn is a multiple of a right angle; false otherwise.
bool AlignedBox(const GameObject& object, const GameObject& part, float floorLevel, Box& box) {
  const Matrix4 m = object.transform().localToWorldMatrix();
  Vector3 half{0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 column(m[axis]);
    int along = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(column[i]) > 1e-4f) ++along;
    }
    if (along != 1) return false;
    half += glm::abs(column) * 0.5f;
  }
  const Vector3 centre(m[3]);
  box = {object.name(), centre - half, centre + half, &part, floorLevel};
  return true;
}

void Collect(const GameObject& object, int depth, const GameObject* part, float floorLevel, std::vector<Box>& boxes) {
  if (!object.activeInHierarchy()) return;
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  Box box;
  if (filter && renderer && renderer->enabled() && filter->primitive == "box" &&
      AlignedBox(object, part ? *part : object, floorLevel, box)) {
    boxes.push_back(box);
  }
  // The floor's "Rooms" holds the rooms; each room's children are its parts.
  for (const engine::Transform* child : object.transform().children()) {
    const GameObject& next = child->gameObject();
    Collect(next, depth + 1, depth + 1 == 2 ? &next : part, depth + 1 == 1 ? next.transform().position().y : floorLevel,
            boxes);
  }
}

// Each room's boxes, grouped by the part of the room they make up: the parts of a room meet only
// where no one can see (behind the walls, in the corners, under the floor).
std::vector<Box> FloorBoxes(GameWorld& game) {
  std::vector<Box> boxes;
  for (const GameObject* root : game.world.activeScene().roots) {
    Collect(*root, 0, nullptr, root->transform().position().y, boxes);
  }
  return boxes;
}

// The patch two faces share when they lie in one plane facing one way: its corners, the face's own
// axis left flat. Empty when they share none.
struct Patch {
  bool shared = false;
  Vector3 low, high;
};

Patch SharedFace(const Box& a, const Box& b, int axis, bool high) {
  Patch patch;
  const float pa = high ? a.high[axis] : a.low[axis], pb = high ? b.high[axis] : b.low[axis];
  if (std::abs(pa - pb) > 1e-4f) return patch;
  if (axis == 1 && !high && std::abs(pa - a.floorLevel) < 1e-3f) return patch;  // lying on the floor
  float area = 1;
  patch.low = patch.high = Vector3(pa);
  for (int other = 0; other < 3; ++other) {
    if (other == axis) continue;
    patch.low[other] = std::max(a.low[other], b.low[other]);
    patch.high[other] = std::min(a.high[other], b.high[other]);
    area *= std::max(0.0f, patch.high[other] - patch.low[other]);
  }
  patch.shared = area > 1e-4f;
  return patch;
}

// A patch pressed against the face of another box turned the other way is inside the solid: no
// one sees it (a panel's top under the lintel, a post's foot on a plinth).
bool Covered(const Patch& patch, const std::vector<Box>& boxes, const GameObject* part, int axis, bool high) {
  for (const Box& c : boxes) {
    if (c.part != part) continue;
    const float plane = high ? c.low[axis] : c.high[axis];
    if (std::abs(plane - patch.low[axis]) > 1e-4f) continue;
    bool holds = true;
    for (int other = 0; other < 3 && holds; ++other) {
      if (other != axis) holds = c.low[other] <= patch.low[other] + 1e-4f && c.high[other] >= patch.high[other] - 1e-4f;
    }
    if (holds) return true;
  }
  return false;
}

std::vector<std::string> FightingFaces(const std::vector<Box>& boxes) {
  std::vector<std::string> found;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (boxes[i].part != boxes[j].part) continue;
      for (int axis = 0; axis < 3; ++axis) {
        for (bool high : {false, true}) {
          const Patch patch = SharedFace(boxes[i], boxes[j], axis, high);
          if (!patch.shared || Covered(patch, boxes, boxes[i].part, axis, high)) continue;
          found.push_back(boxes[i].name + " and " + boxes[j].name + " along axis " + std::to_string(axis) +
                          (high ? "+" : "-") + " at " + std::to_string(patch.low[axis]));
        }
      }
    }
  }
  return found;
}

TEST(RoomSurfaces, NoTwoBoxesOfAFloorShowOneFaceTogetherWithItsDoorsOpenOrShut) {
  for (const char* scene : {"Floor", "Floor 2"}) {
    SCOPED_TRACE(scene);
    GameWorld game;
    game.Load(scene);
    game.Frames(2);
    std::vector<Box> boxes = FloorBoxes(game);
    ASSERT_GT(boxes.size(), 100u) << "the floor's rooms are built of boxes";
    std::vector<std::string> fights = FightingFaces(boxes);
    EXPECT_TRUE(fights.empty()) << fights.size() << " pairs, the first: " << (fights.empty() ? "" : fights.front());

    // A fight shuts every door of the floor: the panels slide together into the doorways.
    GameWorld::Manager().SetInCombat(true);
    game.Seconds(2);
    boxes = FloorBoxes(game);
    fights = FightingFaces(boxes);
    EXPECT_TRUE(fights.empty()) << fights.size() << " pairs, the first: " << (fights.empty() ? "" : fights.front());
  }
}

}  // namespace
