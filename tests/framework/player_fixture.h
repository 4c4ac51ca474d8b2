#pragma once

// Small worlds for the framework's tests: flat ground, boxes to bump into, and a player put
// together as content puts one together (hub, controller, input, health, inventory, camera,
// weapons), woken in hierarchy order as a scene load wakes it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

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
#include "framework/weapons/weapon_reloader.h"
#include "framework/weapons/weapon_shooter.h"

namespace fwtest {

using namespace engine;

inline constexpr int64_t kFrame = 16'666'667;  // 1/60 s
inline constexpr int kPlayerLayer = 10;

// An input whose buttons and axes the test sets. A press lasts one frame: the next one run.
class ScriptedInput : public fw::PlayerInput {
  UC_COMPONENT(ScriptedInput, fw::PlayerInput)

public:
  std::map<std::string, float, std::less<>> axes;
  std::set<std::string, std::less<>> held;
  mutable int axisReads = 0;

  void Press(const std::string& button) { pressedOn_[button] = world()->time().frameCount() + 1; }

  bool GetButton(std::string_view name) const override { return held.count(name) > 0; }
  bool GetButtonDown(std::string_view name) const override {
    auto it = pressedOn_.find(name);
    return it != pressedOn_.end() && it->second == world()->time().frameCount();
  }
  float GetAxisRaw(std::string_view name) const override {
    ++axisReads;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
  }

private:
  std::map<std::string, uint64_t, std::less<>> pressedOn_;
};

// Item types as content gives them, made in code.
inline AssetRef<fw::ItemType> BankType(const std::string& name, int capacity,
                                       std::shared_ptr<fw::UnitType> units = nullptr) {
  auto type = std::make_shared<fw::UnitBankType>();
  type->SetAssetName(name);
  type->capacity = capacity;
  type->unitType = AssetRef<fw::UnitType>(std::move(units));
  return AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(type));
}

inline std::shared_ptr<fw::UnitType> Units(const std::string& name) {
  auto type = std::make_shared<fw::UnitType>();
  type->SetAssetName(name);
  return type;
}

inline WorldOptions PlayerWorldOptions(uint64_t seed = 5) {
  WorldOptions options;
  options.seed = seed;
  options.project.layers[kPlayerLayer] = "Player";
  return options;
}

struct PlayerParts {
  GameObject* root = nullptr;
  fw::LocalPlayer* player = nullptr;
  fw::PlayerController* controller = nullptr;
  ScriptedInput* input = nullptr;
  fw::PlayerDamageHandler* health = nullptr;
  fw::Inventory* inventory = nullptr;
  fw::WeaponHandler* weapons = nullptr;
  GameObject* eye = nullptr;
  fw::FirstPersonCamera* camera = nullptr;
};

class PlayerWorld {
public:
  explicit PlayerWorld(uint64_t seed = 5) : world(PlayerWorldOptions(seed)) {
    AddBox("Ground", {0, -0.5f, 0}, {80, 1, 80});
  }

  World world;

  GameObject* AddBox(const std::string& name, Vector3 centre, Vector3 size, Quaternion rotation = math::kIdentity) {
    GameObject* box = world.CreateObject(name);
    box->transform().SetPositionAndRotation(centre, rotation);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
  }

  // A target that takes hits: a box with a damage handler of plenty of health.
  fw::DamageHandler* AddTarget(const std::string& name, Vector3 centre, float health = 1000) {
    GameObject* box = world.CreateObject(name);
    box->transform().SetPosition(centre);
    box->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
    auto* handler = box->AddComponent<fw::DamageHandler>();
    handler->maxHealth = handler->currentHealth = health;
    return handler;
  }

  // The bullet template every weapon fires, kept hidden.
  GameObject* Bullet(float damage = 10) {
    if (!bullet_) {
      bullet_ = world.CreateObject("Bullet");
      bullet_->SetActive(false);
      bullet_->AddComponent<fw::EffectBullet>();
    }
    bullet_->GetComponent<fw::EffectBullet>()->damage = damage;
    return bullet_;
  }

  // A player standing on the ground at `feet`, looking along +z, with the named weapons under
  // its camera (each with a shooter firing the bullet template and a reloader). `build` may add
  // to the hierarchy before it is woken.
  PlayerParts AddPlayer(Vector3 feet = {0, 0, 0}, std::initializer_list<const char*> weaponNames = {}) {
    PlayerParts p;
    world.BeginBuild();
    p.root = world.CreateObject("Player");
    p.root->SetTag("Player");
    p.root->SetLayer(kPlayerLayer);
    p.root->transform().SetPosition(feet + Vector3(0, 1.02f, 0));
    p.player = p.root->AddComponent<fw::LocalPlayer>();
    auto* capsule = p.root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    p.controller = p.root->AddComponent<fw::PlayerController>();
    p.input = p.root->AddComponent<ScriptedInput>();
    p.health = p.root->AddComponent<fw::PlayerDamageHandler>();
    p.inventory = p.root->AddComponent<fw::Inventory>();
    p.eye = world.CreateObject("Camera", &p.root->transform());
    p.eye->transform().SetLocalPosition({0, 0.6f, 0});
    p.eye->AddComponent<Camera>();
    p.camera = p.eye->AddComponent<fw::FirstPersonCamera>();
    for (const char* name : weaponNames) {
      GameObject* weapon = world.CreateObject(name, &p.eye->transform());
      weapon->AddComponent<fw::Weapon>();
      weapon->AddComponent<fw::WeaponShooter>()->projectileTemplate = Bullet();
      weapon->AddComponent<fw::WeaponReloader>();
    }
    p.weapons = p.root->AddComponent<fw::WeaponHandler>();
    world.EndBuild();
    world.Wake(*p.root);
    return p;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

private:
  GameObject* bullet_ = nullptr;
};

}  // namespace fwtest
