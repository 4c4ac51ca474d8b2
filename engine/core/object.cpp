#include "engine/core/object.h"

#include <memory>
#include <vector>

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

// Sizes rounded up to 16 bytes, each with its list of freed blocks; new blocks are cut from
// chunks that are never given back.
struct ObjectMemory {
  static constexpr size_t kGrain = 16;
  static constexpr size_t kLargest = 2048;  // anything larger comes from the heap
  static constexpr size_t kChunk = 64 * 1024;
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* free[kLargest / kGrain + 1] = {};
  std::vector<std::unique_ptr<char[]>> chunks;
  char* next = nullptr;
  char* end = nullptr;
};
ObjectMemory& Memory() {
  static ObjectMemory* memory = new ObjectMemory;  // never destroyed, as the handles
  return *memory;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kObjectsFromHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kObjectsFromHeap = true;
#else
constexpr bool kObjectsFromHeap = false;
#endif
#else
constexpr bool kObjectsFromHeap = false;
#endif
}  // namespace

void* Object::operator new(size_t size) {
  if (kObjectsFromHeap || size > ObjectMemory::kLargest) return ::operator new(size);
  ObjectMemory& memory = Memory();
  const size_t grains = (size + ObjectMemory::kGrain - 1) / ObjectMemory::kGrain;
  if (ObjectMemory::FreeBlock* block = memory.free[grains]) {
    memory.free[grains] = block->next;
    return block;
  }
  const size_t bytes = grains * ObjectMemory::kGrain;
  if (static_cast<size_t>(memory.end - memory.next) < bytes) {
    // What is left of the old chunk goes unused; it is less than one object.
    memory.chunks.emplace_back(new char[ObjectMemory::kChunk]);
    memory.next = memory.chunks.back().get();
    memory.end = memory.next + ObjectMemory::kChunk;
  }
  void* block = memory.next;
  memory.next += bytes;
  return block;
}

void Object::operator delete(void* memory, size_t size) {
  if (kObjectsFromHeap || size > ObjectMemory::kLargest) {
    ::operator delete(memory);
    return;
  }
  ObjectMemory& objects = Memory();
  const size_t grains = (size + ObjectMemory::kGrain - 1) / ObjectMemory::kGrain;
  auto* block = static_cast<ObjectMemory::FreeBlock*>(memory);
  block->next = objects.free[grains];
  objects.free[grains] = block;
}

ObjectHandle* ObjectHandle::Take(Object* object) {
  HandlePool& pool = Handles();
  if (pool.free.empty()) {
    pool.blocks.push_back(std::make_unique<ObjectHandle[]>(HandlePool::kBlock));
    ObjectHandle* block = pool.blocks.back().get();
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

Object::~Object() {
  handle_->object = nullptr;
  if (--handle_->references == 0) ObjectHandle::Give(handle_);
}

}  // namespace engine
