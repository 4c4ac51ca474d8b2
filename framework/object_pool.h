#pragma once

// The object pool: projectiles, effects and gore bits come from here and go back here, so a busy
// fight reuses a handful of objects instead of cloning and destroying one per shot.
//
// Spawn takes a despawned instance of the same template when one is free (reactivating it, which
// runs OnEnable but not Awake or Start again) and clones a new one otherwise. Despawn deactivates.

#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

class ObjectPool : public engine::WorldSystem {
public:
  static ObjectPool& Of(engine::World& world);
  explicit ObjectPool(engine::World& world) : world_(world) {}

  // An active instance of `original` at the position and rotation.
  engine::GameObject* Spawn(const engine::GameObject& original, engine::Vector3 position,
                            engine::Quaternion rotation);
  // Sends the instance back: it is deactivated and waits for the next Spawn of its template.
  // An object that did not come from the pool is only deactivated.
  void Despawn(engine::GameObject& instance);
  // True while the object is out of the pool (spawned and not despawned since).
  bool IsSpawned(const engine::GameObject& instance) const;

  size_t freeCount(const engine::GameObject& original) const;

private:
  struct Entry {
    engine::Ref<engine::GameObject> instance;
    bool free = false;
  };
  using Instances = std::vector<Entry>;

  Entry* FindEntry(const engine::GameObject& instance);
  const Entry* FindEntry(const engine::GameObject& instance) const;

  engine::World& world_;
  // Keyed by the template's identity; instances that a scene load destroyed read as none and are
  // dropped when met.
  std::unordered_map<const engine::Object*, Instances> byTemplate_;
  std::unordered_map<const engine::Object*, const engine::Object*> templateOf_;
};

}  // namespace fw
