#pragma once

// The physics library's small blocks (broadphase proxies and tree nodes, the arrays of collision
// algorithms) are recycled: a block given back waits in a list of its size for the next one asked
// for, so bodies coming and going and contacts forming and breaking take nothing from the heap
// once a fight has warmed up. Larger blocks come from the heap as asked.
// Fresh blocks are taken with operator new, so whatever counts heap allocations sees them.

namespace engine {

// Hands the physics library's allocations to the recycler. Called before the first physics world
// is made (later calls do nothing): a block the library took before would be handed back wrongly.
void UseRecycledPhysicsMemory();

// Gives every block waiting to be recycled back to the heap: a world torn down leaves thousands,
// and a new world built from them would lie scattered over memory, slower to step than one the
// heap lays out in order.
void ReleaseRecycledPhysicsMemory();

}  // namespace engine
