#pragma once

// A shooting range for the tests of the player's weapons, their selection and the touch bridge: a
// scene built in the test from the shipped templates (game manager, player, touch rig, HUD) on a
// stone floor, so every rule is played on the real player and its nine weapons, with nothing else
// in the way. Enemies and walls are added where a test needs them.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "framework/damage/damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "game_fixture.h"
#include "rig/controls.h"

namespace gametest {

inline void PlaceTemplate(World& w, const std::string& name, Vector3 position = {0, 0, 0}) {
  std::vector<ContentError> errors;
  GameObject* original = Content().GetTemplate(name, errors);
  ASSERT_NE(original, nullptr) << name;
  w.Instantiate(*original, position, math::kIdentity);  // woken with the rest of the scene
}

inline void BuildRange(World& w) {
  PlaceTemplate(w, "flow/game_manager");
  GameObject* ground = w.CreateObject("Ground");
  ground->SetLayer(8);
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  PlaceTemplate(w, "player/player", {0, 1, 0});
  PlaceTemplate(w, "ui/touch_rig");
  PlaceTemplate(w, "ui/hud");
}

class RangeTest : public ::testing::Test {
protected:
  // Loads the range; the player is armed 0.3 seconds later from the loadout set here.
  void Open(std::array<game::WeaponTypes, game::kLoadoutSlots> loadout) {
    game.scenes().code["Range"] = BuildRange;
    game.Load("Range");
    GameWorld::Manager().currentSelectedWeapons = loadout;
    game.Seconds(0.5f);
    player = GameWorld::Manager().localPlayer();
    ASSERT_NE(player, nullptr);
  }
  void OpenWithEveryWeapon() {
    using W = game::WeaponTypes;
    Open({W::LaserPistol, W::Pistol, W::Shotgun01, W::Revolver, W::Machinegun});
    for (const char* extra : {"PlasmaRifle", "GrenadeThrower", "GrenadeLauncher", "SuperShotgun"}) {
      std::vector<ContentError> errors;
      player->inventory()->TryGiveItem(Content().GetAsset<fw::ItemType>(extra, errors));
    }
  }
  rig::Controls& Rig() { return rig::Controls::Of(game.world); }
  // A box on the "Enemy" layer that takes hits, `distance` metres straight ahead of the eye.
  fw::DamageHandler* EnemyAhead(float distance, float health = 1000) {
    GameObject* enemy = game.world.CreateObject("Enemy");
    enemy->SetLayer(game.world.project().NameToLayer("Enemy"));
    const Vector3 eye = player->camera()->position();
    enemy->transform().SetPosition(eye + player->camera()->forward() * distance);
    enemy->AddComponent<BoxCollider>()->size = {1.5f, 2.5f, 1};
    auto* handler = enemy->AddComponent<fw::DamageHandler>();
    handler->maxHealth = handler->currentHealth = health;
    return handler;
  }
  GameObject* WallAhead(float distance, float thickness = 0.2f) {
    GameObject* wall = game.world.CreateObject("Wall");
    wall->transform().SetPosition(player->camera()->position() + player->camera()->forward() * (distance + thickness / 2));
    wall->AddComponent<BoxCollider>()->size = {6, 6, thickness};
    return wall;
  }
  int Loaded(const std::string& weapon) {
    fw::ItemInstance* bank = player->inventory()->GetUnitBank(weapon);
    return bank ? bank->count : -1;
  }
  // Puts the weapon in hand and waits out the change.
  void Hold(const std::string& weapon) {
    ASSERT_TRUE(player->SetWeaponByName(weapon)) << weapon;
    game.Seconds(0.4f);
    ASSERT_EQ(player->currentWeaponName(), weapon);
  }

  GameWorld game;
  fw::LocalPlayer* player = nullptr;
};

}  // namespace gametest
