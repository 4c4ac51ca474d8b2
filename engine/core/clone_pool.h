#pragma once

// Clones of templates kept for reuse. A fight brings enemies in wave after wave, and their loot
// and effects with them, each one a clone of a template; freeing every one as it dies and cloning
// the next from nothing costs heap blocks for each object's lists and texts. A template with a
// pool (World::WarmClones) instead gets its destroyed clones back: once their OnDisable and
// OnDestroy have run, as for any removal, each component is ended and made anew in its own memory
// (so nothing of its last life is left, its identity included: references to it read as none),
// and the hierarchy waits, out of every scene, for the next Instantiate of its template, which
// copies the template onto it and wakes it exactly as it would a new clone.
//
// Only a clone that still has its template's shape comes back (clone.h, SameShape): one that
// lost or gained an object or a component on the way is freed as before. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class ClonePool {
public:
  ClonePool() = default;
  ClonePool(const ClonePool&) = delete;
  ClonePool& operator=(const ClonePool&) = delete;

  // The template's place in the pool, made if it has none: what GameObject::clonePoolSlot_ holds,
  // less one.
  uint32_t SlotOf(const GameObject& original);
  // The template's place, or none (-1) when it has no pool.
  int FindSlot(const GameObject& original) const;

  // Keeps a hierarchy for its template's next clone. `objects` are the hierarchy's objects, root
  // first, in hierarchy order, taken out of the world's list; the caller has checked the shape.
  // `lived` is false for a copy that was never woken, whose components need no remaking.
  void Park(uint32_t slot, std::vector<std::unique_ptr<GameObject>>& objects, bool lived);
  // A kept hierarchy of the template, its objects moved into `into` (root first), or none.
  GameObject* Take(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& into);

  size_t parkedCount(const GameObject& original) const;
  // Frees the template's kept copies and ends its pool: its clones are freed when destroyed.
  void Forget(const GameObject& original);
  // The template at that place, or none once it is gone.
  const GameObject* OriginalAt(uint32_t slot) const {
    return slot < entries_.size() ? entries_[slot].original.get() : nullptr;
  }

private:
  struct Parked {
    std::vector<std::unique_ptr<GameObject>> objects;  // root first; kept, with its room, when taken
  };
  struct Entry {
    Ref<GameObject> original;
    std::vector<Parked> parked;  // the first `count` hold a hierarchy
    size_t count = 0;
  };

  // Ends what the last life left: flags back to a new object's, a new identity for every object
  // and component, every component but the transform made anew.
  static void Reset(GameObject& object, bool lived);

  std::vector<Entry> entries_;
  mutable size_t lastFound_ = 0;
};

}  // namespace engine
