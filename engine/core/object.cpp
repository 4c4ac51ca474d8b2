/*
 * Gives objects their memory, instance id and shared handle, recycling handles through a free
 * list. An object holds one count on its own handle; when it goes or is renewed, it clears the
 * pointer before dropping that count, so remaining references read none.
 */
#include "engine/core/object.h"

#include <memory>
#include <vector>

#include "engine/core/small_blocks.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;

struct HandlePool {
  static constexpr size_t kBlock = 256;
  std::vector<std::unique_ptr<ObjectHandle[]>> blocks;
  std::vector<ObjectHandle*> free;
};
// Never destroyed: references held by other statics may be let go of after it would have been.
HandlePool& Handles() {
  static HandlePool* pool = new HandlePool;
  return *pool;
}

}  // namespace

void* Object::operator new(size_t size) { return TakeSmallBlock(size); }

void Object::operator delete(void* memory, size_t size) { GiveBackSmallBlock(memory, size); }

ObjectHandle* ObjectHandle::Take(Object* object) {
  HandlePool& pool = Handles();
  if (pool.free.empty()) {
    pool.blocks.push_back(std::make_unique<ObjectHandle[]>(HandlePool::kBlock));
    ObjectHandle* block = pool.blocks.back().get();
    // Pushed last to first, so pop_back hands out block[0] first.
    for (size_t i = HandlePool::kBlock; i-- > 0;) pool.free.push_back(&block[i]);
  }
  ObjectHandle* handle = pool.free.back();
  pool.free.pop_back();
  *handle = ObjectHandle{object, 1};
  return handle;
}

void ObjectHandle::Give(ObjectHandle* handle) {
  *handle = ObjectHandle{};
  Handles().free.push_back(handle);
}

Object::Object() : handle_(ObjectHandle::Take(this)), instanceId_(nextInstanceId++) {}

// With no outside references the count falls from 1 to 0 and Take pops the same handle again;
// otherwise the old one stays with its holders.
void Object::RenewIdentity() {
  handle_->object = nullptr;
  if (--handle_->references == 0) ObjectHandle::Give(handle_);
  handle_ = ObjectHandle::Take(this);
  instanceId_ = nextInstanceId++;
}

Object::~Object() {
  handle_->object = nullptr;
  if (--handle_->references == 0) ObjectHandle::Give(handle_);
}

}  // namespace engine
