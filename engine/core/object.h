#pragma once

#include <cstdint>

namespace engine {

class Object;

// The shared record a reference holds on to: it outlives its object and reads as none once the
// object is gone, so a stale reference never dangles. Counted by hand: the engine runs on one thread.
struct ObjectHandle {
  Object* object = nullptr;
  uint32_t references = 0;
};

// Base of everything a reference can point at: scene objects and their components.
class Object {
public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectHandle* handle() const { return handle_; }
  // Every object gets an id in creation order; state dumps and debug traces use it.
  uint64_t instanceId() const { return instanceId_; }

private:
  ObjectHandle* handle_;
  uint64_t instanceId_;
};

}  // namespace engine
