/*
 * Reuses deactivated objects per template. Spawn searches the template's list in byTemplate_ and
 * clones only when nothing is free; Despawn finds the entry again through templateOf_ and marks it
 * free. The two maps must agree, so a new clone is entered in both.
 */
#include "framework/object_pool.h"

#include <algorithm>

namespace fw {

ObjectPool& ObjectPool::Of(engine::World& world) {
  // The pool is created on first use and then belongs to the world's systems.
  if (ObjectPool* pool = world.system<ObjectPool>()) return *pool;
  return *world.AddSystem(std::make_unique<ObjectPool>(world));
}

engine::GameObject* ObjectPool::Spawn(const engine::GameObject& original, engine::Vector3 position,
                                      engine::Quaternion rotation) {
  Instances& instances = byTemplate_[&original];
  instances.erase(std::remove_if(instances.begin(), instances.end(), [](const Entry& e) { return !e.instance; }),
                  instances.end());
  for (Entry& entry : instances) {
    if (!entry.free) continue;
    engine::GameObject* reused = entry.instance.get();
    // Marked taken before SetActive, so code run on enabling that spawns the same template cannot
    // receive this object.
    entry.free = false;
    // Placed before activation, so enabling code sees the new position.
    reused->transform().SetPositionAndRotation(position, rotation);
    reused->SetActive(true);
    return reused;
  }
  engine::GameObject* made = world_.Instantiate(original, position, rotation);
  made->SetActive(true);  // a spawn is always active, whatever state its template is kept in
  instances.push_back({made, false});
  templateOf_[made] = &original;
  return made;
}

ObjectPool::Entry* ObjectPool::FindEntry(const engine::GameObject& instance) {
  auto owner = templateOf_.find(&instance);
  if (owner == templateOf_.end()) return nullptr;
  for (Entry& entry : byTemplate_[owner->second]) {
    if (entry.instance.get() == &instance) return &entry;
  }
  return nullptr;
}

const ObjectPool::Entry* ObjectPool::FindEntry(const engine::GameObject& instance) const {
  return const_cast<ObjectPool*>(this)->FindEntry(instance);
}

void ObjectPool::Despawn(engine::GameObject& instance) {
  if (Entry* entry = FindEntry(instance)) entry->free = true;
  instance.SetActive(false);
}

bool ObjectPool::IsSpawned(const engine::GameObject& instance) const {
  const Entry* entry = FindEntry(instance);
  // An object without an entry is judged by its own active flag.
  return entry ? !entry->free : instance.activeSelf();
}

size_t ObjectPool::freeCount(const engine::GameObject& original) const {
  auto it = byTemplate_.find(&original);
  if (it == byTemplate_.end()) return 0;
  // Destroyed instances stay listed until the next Spawn of the template, so they are skipped
  // here.
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return e.free && e.instance; }));
}

}  // namespace fw
