/*
 * Keeps parked hierarchies in one entry per template, and an entry's index is the slot number that
 * callers hold. Park resets each object and stores the hierarchy under its slot; Take later moves
 * the objects out again, with the template's values still to be copied on. Entries are emptied and
 * reused but not erased, so slot numbers stay valid.
 */
#include "engine/core/clone_pool.h"

#include <utility>

#include "engine/core/clone.h"

namespace engine {

int ClonePool::FindSlot(const GameObject& original) const {
  // A floor pools a dozen templates or so, and a spawn mostly asks for the one asked for last.
  if (lastFound_ < entries_.size() && entries_[lastFound_].original.get() == &original) {
    // The remembered index is only a hint, checked against bounds and template above, so a stale
    // one just leads to the full search.
    return static_cast<int>(lastFound_);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].original.get() == &original) {
      lastFound_ = i;
      return static_cast<int>(i);
    }
  }
  return -1;
}

uint32_t ClonePool::SlotOf(const GameObject& original) {
  if (const int found = FindSlot(original); found >= 0) return static_cast<uint32_t>(found);
  // A template that went away leaves its place to the next one.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The reference reads as none after Forget too, so those places are also reused.
    if (!entries_[i].original) {
      entries_[i].original.Reset(const_cast<GameObject*>(&original));
      entries_[i].count = 0;
      for (Parked& parked : entries_[i].parked) parked.objects.clear();
      return static_cast<uint32_t>(i);
    }
  }
  entries_.push_back({});
  entries_.back().original.Reset(const_cast<GameObject*>(&original));
  return static_cast<uint32_t>(entries_.size() - 1);
}

void ClonePool::Park(uint32_t slot, std::vector<std::unique_ptr<GameObject>>& objects, bool lived) {
  Entry& entry = entries_[slot];
  // Places from count on are emptied ones whose vectors keep their room: with count 2 and three
  // places, index 2 is refilled and nothing is added.
  if (entry.count == entry.parked.size()) entry.parked.emplace_back();
  Parked& parked = entry.parked[entry.count++];
  for (std::unique_ptr<GameObject>& object : objects) {
    Reset(*object, lived);
    parked.objects.push_back(std::move(object));
  }
  objects.clear();
}

GameObject* ClonePool::Take(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& into) {
  const int slot = FindSlot(original);
  if (slot < 0) return nullptr;
  Entry& entry = entries_[static_cast<size_t>(slot)];
  if (entry.count == 0) return nullptr;
  Parked& parked = entry.parked[--entry.count];
  // The caller's list may already hold objects: with 3 there, this root lands at index 3. A parked
  // hierarchy must therefore hold at least its root.
  const size_t first = into.size();
  for (std::unique_ptr<GameObject>& object : parked.objects) into.push_back(std::move(object));
  parked.objects.clear();
  return into[first].get();
}

size_t ClonePool::parkedCount(const GameObject& original) const {
  const int slot = FindSlot(original);
  return slot < 0 ? 0 : entries_[static_cast<size_t>(slot)].count;
}

void ClonePool::Forget(const GameObject& original) {
  const int slot = FindSlot(original);
  if (slot < 0) return;
  Entry& entry = entries_[static_cast<size_t>(slot)];
  entry.original.Reset();
  entry.count = 0;
  for (Parked& parked : entry.parked) parked.objects.clear();
}

void ClonePool::Reset(GameObject& object, bool lived) {
  object.destroyMarked_ = false;
  object.scene_ = nullptr;
  object.clonePoolSlot_ = 0;
  if (!lived) return;
  object.RenewIdentity();
  Transform& transform = object.transform();
  transform.RenewIdentity();
  transform.UnlistPhysicsMove();
  transform.hasChanged = false;
  transform.worldDirty_ = true;
  for (std::unique_ptr<Component>& component : object.components_) {
    // The transform stays the same instance, since the reference above and the object's hierarchy
    // links rely on it.
    if (component.get() == &transform) continue;
    // Storage must be taken over before the assignment below destroys the old component.
    std::unique_ptr<Component> fresh = RemakeKeepingStorage(*component);
    fresh->gameObject_ = &object;
    component = std::move(fresh);
  }
}

}  // namespace engine
