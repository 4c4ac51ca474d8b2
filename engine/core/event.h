#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scratch_vector.h"
#include "engine/core/small_blocks.h"

namespace engine {

// A notification others subscribe to (a scene finished loading, an enemy died). A listener that
// belongs to an object is skipped once that object is gone, so a forgotten unsubscribe never calls
// into freed memory.
template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;
  struct Token {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };

  Token Add(Handler handler, Object* owner = nullptr) {
    Token token{++lastId_};
    listeners_.push_back({token.id, RefBase(owner), owner != nullptr,
                          std::allocate_shared<Handler>(SmallBlockAllocator<Handler>{}, std::move(handler))});
    return token;
  }
  void Remove(Token token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == token.id) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void Clear() { listeners_.clear(); }
  // Takes over `old`'s storage for listeners, holding none: for a component made anew in place of
  // one whose clone is reused (Component::TakeStorageOf).
  void TakeStorageOf(Event& old) {
    listeners_.swap(old.listeners_);
    listeners_.clear();
  }
  size_t listenerCount() const { return listeners_.size(); }

  // Listeners added while the event runs are not called this time; removed ones are not either.
  void Invoke(Args... args) {
    // A snapshot on loan, so raising an event in every frame allocates nothing.
    ScratchVector<Listener> snapshot;
    snapshot->assign(listeners_.begin(), listeners_.end());
    for (const Listener& l : *snapshot) {
      if (!StillSubscribed(l.id)) continue;
      if (l.hasOwner && !l.owner.object()) continue;
      (*l.handler)(args...);
    }
  }

private:
  struct Listener {
    uint64_t id;
    RefBase owner;
    bool hasOwner;
    std::shared_ptr<Handler> handler;  // shared, so a snapshot copies no captured state
  };
  bool StillSubscribed(uint64_t id) const {
    for (const Listener& l : listeners_) {
      if (l.id == id) return true;
    }
    return false;
  }

  std::vector<Listener> listeners_;
  uint64_t lastId_ = 0;
};

}  // namespace engine
