#include "engine/core/small_blocks.h"

#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

// Sizes rounded up to 16 bytes, each with its list of freed blocks; new blocks are cut from
// chunks that are never given back.
struct SmallBlocks {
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
SmallBlocks& Memory() {
  static SmallBlocks* memory = new SmallBlocks;  // never destroyed: blocks may be given back by statics
  return *memory;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBlocksFromHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBlocksFromHeap = true;
#else
constexpr bool kBlocksFromHeap = false;
#endif
#else
constexpr bool kBlocksFromHeap = false;
#endif
}  // namespace

void* TakeSmallBlock(size_t size) {
  if (kBlocksFromHeap || size > SmallBlocks::kLargest) return ::operator new(size);
  SmallBlocks& memory = Memory();
  const size_t grains = (size + SmallBlocks::kGrain - 1) / SmallBlocks::kGrain;
  if (SmallBlocks::FreeBlock* block = memory.free[grains]) {
    memory.free[grains] = block->next;
    return block;
  }
  const size_t bytes = grains * SmallBlocks::kGrain;
  if (static_cast<size_t>(memory.end - memory.next) < bytes) {
    // What is left of the old chunk goes unused; it is less than one block.
    memory.chunks.emplace_back(new char[SmallBlocks::kChunk]);
    memory.next = memory.chunks.back().get();
    memory.end = memory.next + SmallBlocks::kChunk;
  }
  void* block = memory.next;
  memory.next += bytes;
  return block;
}

void GiveBackSmallBlock(void* block, size_t size) {
  if (!block) return;
  if (kBlocksFromHeap || size > SmallBlocks::kLargest) {
    ::operator delete(block);
    return;
  }
  SmallBlocks& memory = Memory();
  const size_t grains = (size + SmallBlocks::kGrain - 1) / SmallBlocks::kGrain;
  auto* free = static_cast<SmallBlocks::FreeBlock*>(block);
  free->next = memory.free[grains];
  memory.free[grains] = free;
}

}  // namespace engine
