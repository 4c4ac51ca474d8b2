#pragma once

// Small fights for the enemies' tests: a flat floor on the ground layer with its walkable mesh
// built, a player body the test moves by hand, and enemies put together as their templates are
// (navigation agent, kinematic body, capsule, health, animator offering the AI's parameters, a
// voice) with the test's tuning, woken as a clone is woken.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/navigation/local_avoidance_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage/damage_handler.h"
#include "game/ai/ai_state.h"
#include "game/ai/ai_state_machine.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"

namespace enemytest {

using namespace engine;

inline constexpr int64_t kFrame = 16'666'667;      // 1/60 s
inline constexpr int64_t kQuarter = 250'000'000;   // 0.25 s: a frame time floats hold exactly
inline constexpr int kGroundLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kPlayerLayer = 10;

inline WorldOptions ArenaOptions(uint64_t seed) {
  WorldOptions options;
  options.seed = seed;
  options.project.layers[kGroundLayer] = "Ground";
  options.project.layers[kEnemyLayer] = "Enemy";
  options.project.layers[kPlayerLayer] = "Player";
  return options;
}

// The parameters the AI's states drive, as every enemy's controller offers them.
inline AssetRef<AnimatorController> EnemyController() {
  static std::shared_ptr<AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    for (const char* b : {"Run", "Charge"}) c->parameters.push_back({b, AnimatorParameterType::Bool, false});
    for (const char* t : {"Melee", "RangeAttack", "Leap", "StompAttack", "Hit", "Die"}) {
      c->parameters.push_back({t, AnimatorParameterType::Trigger, false});
    }
    AnimatorState idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
  }();
  return AssetRef<AnimatorController>(controller);
}

inline AssetRef<AudioClip> Shout(const char* name, float seconds = 0.5f) {
  return AssetRef<AudioClip>(AudioClip::FromSamples(name, 8000, 1, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f)));
}

struct PlayerBody {
  GameObject* root = nullptr;
  fw::DamageHandler* health = nullptr;
  GameObject* trigger = nullptr;  // the volume enemy contact attacks look for by name
  // The amount each accepted hit carried, before the player's own intake rules.
  std::shared_ptr<std::vector<float>> hits = std::make_shared<std::vector<float>>();
  float carried() const {
    float total = 0;
    for (float h : *hits) total += h;
    return total;
  }
  void MoveTo(Vector3 centre) const { root->transform().SetPosition(centre); }
  Vector3 position() const { return root->transform().position(); }
};

class Arena {
public:
  explicit Arena(uint64_t seed = 11, float size = 40) : world(ArenaOptions(seed)) {
    GameObject* floor = AddBox("Floor", {0, -0.5f, 0}, {size, 1, size});
    floor->SetLayer(kGroundLayer);
    NavMesh::Of(world).Rebuild();
  }

  World world;

  GameObject* AddBox(const std::string& name, Vector3 centre, Vector3 size) {
    GameObject* box = world.CreateObject(name);
    box->transform().SetPosition(centre);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
  }
  // The game manager with the difficulty and the modifier of the floor being played.
  game::GameManager* AddGameManager(game::Difficulty difficulty, game::FloorModifier floor = {}) {
    auto* manager = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    manager->selectedDifficulty = difficulty;
    manager->floorModifiers = {floor};
    manager->currentFloorIndex = 0;
    return manager;
  }

  // A hidden template object the pool clones, as content's templates are.
  GameObject* AddTemplate(const std::string& name) {
    GameObject* original = world.CreateObject(name);
    original->SetActive(false);
    return original;
  }

  // A template as content's library keeps one, outside any world: clones of it wake active.
  GameObject* AddLibraryTemplate(const std::string& name) {
    library_.push_back(std::make_unique<GameObject>(nullptr, name));
    return library_.back().get();
  }

  // Walls are part of the walkable mesh's geometry: rebuild after adding them.
  void RebuildNavigation() { NavMesh::Of(world).Rebuild(); }

  // The player's body: a capsule on the "Player" layer with its centre `centre`, tagged "Player",
  // with a damage handler, a kinematic body and the trigger volume "Trigger" around it.
  PlayerBody AddPlayer(Vector3 centre = {0, 1, 0}) {
    PlayerBody p;
    world.BeginBuild();
    p.root = world.CreateObject("Player");
    p.root->SetTag("Player");
    p.root->SetLayer(kPlayerLayer);
    p.root->transform().SetPosition(centre);
    auto* capsule = p.root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    p.root->AddComponent<Rigidbody>()->isKinematic = true;
    p.health = p.root->AddComponent<fw::DamageHandler>();
    p.health->maxHealth = 1000;
    p.health->damaged.Add([hits = p.hits](const fw::DamageInfo& hit, float) { hits->push_back(hit.damage); });
    p.trigger = world.CreateObject("Trigger", &p.root->transform());
    p.trigger->SetLayer(kPlayerLayer);
    auto* volume = p.trigger->AddComponent<CapsuleCollider>();
    volume->isTrigger = true;
    volume->radius = 0.6f;
    volume->height = 2.2f;
    world.EndBuild();
    world.Wake(*p.root);
    player_ = p;
    return p;
  }

  struct EnemyOptions {
    bool navigation = true;  // a NavMeshAgent
    bool flying = false;     // a LocalAvoidanceAgent, no NavMeshAgent
    float speed = 3.5f;
  };

  // An enemy of kind AI standing at `feet`, facing +z. `tune` sets its fields before it wakes.
  template <class AI>
  AI* AddEnemy(Vector3 feet, const std::function<void(AI&)>& tune = {}, EnemyOptions options = {}) {
    world.BeginBuild();
    GameObject* root = world.CreateObject("Enemy");
    root->SetLayer(kEnemyLayer);
    root->transform().SetPosition(feet);
    if (options.navigation && !options.flying) {
      auto* agent = root->AddComponent<NavMeshAgent>();
      agent->speed = options.speed;
      agent->acceleration = 40;
      agent->angularSpeed = 720;
    }
    if (options.flying) root->AddComponent<LocalAvoidanceAgent>();
    auto* body = root->AddComponent<Rigidbody>();
    body->isKinematic = true;
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 1, 0};
    auto* voice = root->AddComponent<AudioSource>();
    voice->playOnAwake = false;
    auto* health = root->AddComponent<game::EnemyDamageHandler>();
    health->maxHealth = 50;
    health->shouldSpawnBloodDecal = false;
    root->AddComponent<Animator>()->controller = EnemyController();
    AI* ai = root->AddComponent<AI>();
    ai->voiceAudio = voice;
    ai->flyingEnemy = options.flying;
    ai->closeProximityDistance = 2;
    ai->turnSpeed = 15;
    if (tune) tune(*ai);
    world.EndBuild();
    world.Wake(*root);
    return ai;
  }

  // Puts the player `distance` away from the enemy along `direction` (horizontal), level with it.
  void PlayerAt(const game::AIStateMachine& enemy, float distance, Vector3 direction = {0, 0, 1}) {
    const Vector3 at = enemy.transform().position();
    player_.MoveTo(at + math::Normalized(direction) * distance);
  }

  void Frames(int n, int64_t frame = kFrame) {
    for (int i = 0; i < n; ++i) world.RunFrame(frame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  const PlayerBody& player() const { return player_; }

private:
  PlayerBody player_;
  std::vector<std::unique_ptr<GameObject>> library_;
};

inline const char* StateName(const game::AIStateMachine& sm) { return sm.currentState ? sm.currentState->name() : "none"; }

}  // namespace enemytest
