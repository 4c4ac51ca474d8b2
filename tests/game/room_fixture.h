#pragma once

// A world for the game's behaviour tests: the framework's player world (ground, a player put
// together as content does) with the game manager beside it, its music source, battle and ambient
// tracks, the shared door material and the HUD pieces the encounters and doors reach for.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render_data/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/player_fixture.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "game/player/message_board.h"

namespace roomtest {

using namespace engine;
using fwtest::kFrame;

inline AssetRef<AudioClip> Tone(const std::string& name, float seconds, float frequency = 220) {
  const int rate = 8000;
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.3f * static_cast<float>(std::sin(6.283185307 * frequency * static_cast<double>(i) / rate));
  }
  return AssetRef<AudioClip>(AudioClip::FromSamples(name, rate, 1, std::move(samples)));
}

// Templates as the content library keeps them: objects of no world, cloned by the game.
struct Templates {
  std::vector<std::unique_ptr<GameObject>> objects;
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    objects.push_back(std::make_unique<GameObject>(nullptr, name));
    if (parent) objects.back()->transform().SetParent(&parent->transform(), false);
    return objects.back().get();
  }
  // An enemy as the enemy templates make one: a body on the enemy layer with its health.
  GameObject* Enemy(const std::string& name, float health = 10) {
    GameObject* root = Make(name);
    root->SetTag("Enemy");
    root->AddComponent<CapsuleCollider>();
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<AudioSource>()->playOnAwake = false;
    auto* handler = root->AddComponent<game::EnemyDamageHandler>();
    handler->maxHealth = health;
    handler->voiceAudio = root->GetComponent<AudioSource>();
    return root;
  }
};

class RoomWorld : public fwtest::PlayerWorld {
public:
  RoomWorld() {
    GameObject* object = world.CreateObject("GameManager");
    object->AddComponent<AudioSource>()->playOnAwake = false;
    // The manager's editor values, set before it wakes.
    world.BeginBuild();
    manager = object->AddComponent<game::GameManager>();
    manager->battleMusic = {Tone("battle", 60, 330)};
    manager->ambientMusic = Tone("ambient", 60, 220);
    doorMaterial = std::make_shared<Material>();
    manager->doorMaterial = AssetRef<Material>(doorMaterial);
    manager->doorOpen = Color(0, 1, 0, 1);
    manager->doorLocked = Color(1, 0, 0, 1);
    world.EndBuild();
    world.Wake(*object);
    manager->selectedDifficulty = game::Difficulty::VeryEasy;  // enemies keep their authored health

    spawnEffect = world.CreateObject("SpawnEffect");
    spawnEffect->AddComponent<Image>();
    spawnEffect->SetActive(false);
    manager->SpawnEffect = spawnEffect;
    GameObject* board = world.CreateObject("MessageBoard");
    board->AddComponent<Text>();
    messages = board->AddComponent<game::MessageBoard>();
    manager->messageBoard = messages;
    enemyCounter = world.CreateObject("EnemiesLeft");
    enemyCounter->SetActive(false);
    manager->enemyCounter = enemyCounter;
  }

  // Every live object of that name, in lookup order.
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    world.VisitObjects([&](GameObject& o) {
      if (o.name() == name && o.activeInHierarchy() && !o.isMarkedForDestroy()) out.push_back(&o);
      return true;
    });
    return out;
  }

  // A body that is not the player: a kinematic sphere that can be walked into trigger volumes.
  GameObject* AddBody(const std::string& name, Vector3 at) {
    GameObject* body = world.CreateObject(name);
    body->transform().SetPosition(at);
    body->AddComponent<SphereCollider>()->radius = 0.3f;
    body->AddComponent<Rigidbody>()->isKinematic = true;
    return body;
  }

  game::GameManager* manager = nullptr;
  std::shared_ptr<Material> doorMaterial;
  GameObject* spawnEffect = nullptr;
  game::MessageBoard* messages = nullptr;
  GameObject* enemyCounter = nullptr;
};

}  // namespace roomtest
