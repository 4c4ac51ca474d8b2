// Every weapon in the player's hand, as it ships: all of its model lies well ahead of the camera's
// near plane, so no part of the gun is ever cut open by it. (The world never passes through the
// gun either: the renderer draws the weapon in hand over everything else.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render_data/camera.h"
#include "engine/render_data/mesh.h"
#include "engine/render_data/mesh_filter.h"
#include "framework/player/local_player.h"
#include "framework/weapons/weapon.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

TEST(WeaponInView, EveryGunLiesBeyondTheNearPlane) {
  GameWorld game;
  game.Load("Floor");
  game.Frames(2);
  GameObject* eye = game.world.FindWithTag("MainCamera");
  ASSERT_NE(eye, nullptr);
  const auto* camera = eye->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  std::vector<fw::Weapon*> weapons;
  eye->GetComponentsInChildren<fw::Weapon>(weapons, true);
  ASSERT_GE(weapons.size(), 9u);
  for (fw::Weapon* weapon : weapons) {
    SCOPED_TRACE(weapon->gameObject().name());
    std::vector<engine::MeshFilter*> parts;
    weapon->gameObject().GetComponentsInChildren<engine::MeshFilter>(parts, true);
    ASSERT_FALSE(parts.empty());
    float nearest = 1e9f;
    for (engine::MeshFilter* part : parts) {
      const auto mesh = part->sharedMesh();
      if (!mesh) continue;
      const Vector3 low = mesh->boundsMin(), high = mesh->boundsMax();
      // Every corner of the part's box, in the camera's own space (z ahead).
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
        const Vector3 seen = eye->transform().InverseTransformPoint(part->transform().TransformPoint(local));
        nearest = std::min(nearest, seen.z);
      }
    }
    EXPECT_GT(nearest, camera->nearClipPlane * 2) << "the gun comes within " << nearest << " m of the eye";
  }
}

}  // namespace
