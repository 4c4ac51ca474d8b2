#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Object;

// The shared record a reference holds on to: it outlives its object and reads as none once the
// object is gone, so a stale reference never dangles. Counted by hand: the engine runs on one thread.
struct ObjectHandle {
  Object* object = nullptr;
  uint32_t references = 0;

  // Handles come from a free list kept for the whole run: objects are made and removed by the
  // hundred as enemies, shots and gore come and go, and a handle is too small for a heap block.
  static ObjectHandle* Take(Object* object);
  static void Give(ObjectHandle* handle);  // once its last reference is gone
};

// Base of everything a reference can point at: scene objects and their components.
class Object {
public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Scene objects and components are made and removed by the hundred as enemies, shots and gore
  // come and go: their memory comes from free lists by size, kept for the whole run, rather than
  // from the heap each time. Sanitized builds take every one from the heap, so that its checks
  // (overruns, use after removal, leaks) see each object on its own.
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size);

  ObjectHandle* handle() const { return handle_; }
  // Gives the object a new identity, as if it had been removed and made anew: every reference to
  // it reads as none from now on, and it takes the next instance id. For objects the engine
  // reuses rather than frees (clone_pool.h).
  void RenewIdentity();
  // Every object gets an id in creation order; state dumps and debug traces use it.
  uint64_t instanceId() const { return instanceId_; }

private:
  ObjectHandle* handle_;
  uint64_t instanceId_;
};

}  // namespace engine
