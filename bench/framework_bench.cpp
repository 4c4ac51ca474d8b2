// Framework benchmarks: one frame of a room with the player standing still, and with the player
// walking in circles while firing a pistol at the walls. Compare the two as a ratio.

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render_data/camera.h"
#include "framework/damage/damage_handler.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/input/player_input.h"
#include "framework/inventory/inventory.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/player/player_controller.h"
#include "framework/weapons/effect_bullet.h"
#include "framework/weapons/weapon.h"
#include "framework/weapons/weapon_handler.h"
#include "framework/weapons/weapon_shooter.h"

namespace {

using namespace engine;

// Passed to every RunFrame here, in the set-up and in the timed loops, so each frame advances the
// world by the same amount.
constexpr int64_t kFrame = 16'666'667;

// Walks forward with the trigger held, or does nothing.
class HeldInput : public fw::PlayerInput {
  UC_COMPONENT(HeldInput, fw::PlayerInput)

public:
  bool busy = false;
  // Answers from one flag: while busy, "Attack" is held and "Vertical" reads 1; other names read
  // as released or zero. Turning therefore does not come through the input, and Room::Frame does
  // it by setting the player's rotation.
  bool GetButton(std::string_view name) const override { return busy && name == "Attack"; }
  float GetAxisRaw(std::string_view name) const override { return busy && name == "Vertical" ? 1.0f : 0.0f; }
};

// A closed room of 20 x 20 metres with a few pillars that take hits, and an armed player.
struct Room {
  // Owns the objects that player and input point into, so those two pointers are valid only as
  // long as this Room.
  World world;
  fw::LocalPlayer* player = nullptr;
  HeldInput* input = nullptr;

  Room() : world(Options()) {
    // The floor's top lies at y = 0 (centre -0.5, height 1), and the walls' inner faces at 10 from
    // the middle (10.5 less half of 1), which gives the 20 x 20 room.
    Box({0, -0.5f, 0}, {20, 1, 20});
    Box({0, 2, 10.5f}, {20, 4, 1});
    Box({0, 2, -10.5f}, {20, 4, 1});
    Box({10.5f, 2, 0}, {1, 4, 20});
    Box({-10.5f, 2, 0}, {1, 4, 20});
    for (int i = 0; i < 8; ++i) {
      // Pillars stand at x = -7, -5 and so on up to 7, in a row at z = 7.
      GameObject* pillar = Box({-7.0f + 2 * i, 1.5f, 7}, {0.6f, 3, 0.6f});
      auto* handler = pillar->AddComponent<fw::DamageHandler>();
      handler->maxHealth = handler->currentHealth = 1e9f;
    }
    GameObject* bullet = world.CreateObject("Bullet");
    // Stays inactive because it serves only as the shooter's projectile template below.
    bullet->SetActive(false);
    bullet->AddComponent<fw::EffectBullet>();

    auto pistolType = std::make_shared<fw::UnitBankType>();
    pistolType->SetAssetName("Pistol");
    pistolType->capacity = 1000000000;

    // The player's hierarchy is put together between BeginBuild and EndBuild and woken by one call
    // afterwards, so fields set after AddComponent, such as projectileTemplate and startWeapon,
    // hold their values by the time of Wake.
    world.BeginBuild();
    GameObject* root = world.CreateObject("Player");
    root->SetLayer(10);
    root->transform().SetPosition({0, 1.02f, 0});
    player = root->AddComponent<fw::LocalPlayer>();
    root->AddComponent<CapsuleCollider>()->radius = 0.4f;
    root->AddComponent<fw::PlayerController>();
    input = root->AddComponent<HeldInput>();
    root->AddComponent<fw::PlayerDamageHandler>();
    root->AddComponent<fw::Inventory>()->TryGiveItem(AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(pistolType)));
    GameObject* eye = world.CreateObject("Camera", &root->transform());
    // The eye is 1.62 above the floor: 1.02 for the player plus 0.6 here.
    eye->transform().SetLocalPosition({0, 0.6f, 0});
    eye->AddComponent<Camera>();
    eye->AddComponent<fw::FirstPersonCamera>();
    GameObject* pistol = world.CreateObject("Pistol", &eye->transform());
    pistol->AddComponent<fw::Weapon>();
    auto* shooter = pistol->AddComponent<fw::WeaponShooter>();
    shooter->projectileTemplate = bullet;
    shooter->firingRate = 0.1f;
    root->AddComponent<fw::WeaponHandler>()->startWeapon = 1;
    world.EndBuild();
    world.Wake(*root);
    // Runs while input->busy is still false, so start-up work falls in the constructor, outside
    // the benchmarks' timing.
    for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  }

  // Static because the constructor calls it to initialise world, before the Room is complete.
  // Layer 10 named here is the one the player is put on.
  static WorldOptions Options() {
    WorldOptions options;
    options.seed = 1;
    options.project.layers[10] = "Player";
    return options;
  }

  GameObject* Box(Vector3 centre, Vector3 size) {
    GameObject* box = world.CreateObject("Box");
    box->transform().SetPosition(centre);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
  }

  // The flag is set before RunFrame so that this very frame sees it. The turn adds 2 to view.y per
  // walking frame and leaves view.x alone.
  void Frame(bool walking) {
    input->busy = walking;
    if (walking) {
      // Turning as it walks keeps the player circling within the room.
      const Vector2 view = player->rotation();
      player->SetRotation({view.x, view.y + 2});
    }
    world.RunFrame(kFrame);
  }
};

void BM_PlayerStandingFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.Frame(false);
}
BENCHMARK(BM_PlayerStandingFrame);

void BM_PlayerWalkingAndFiringFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.Frame(true);
  // Read once after the loop, from the same room all the timed frames used, so it depends on how
  // many iterations ran.
  state.counters["roundsLeft"] = static_cast<double>(room.player->currentWeaponAmmoCount());
}
BENCHMARK(BM_PlayerWalkingAndFiringFrame);

}  // namespace
