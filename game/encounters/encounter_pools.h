#pragma once

// Readies the clone pools a floor's fights draw on, once its rooms have drawn their waves: every
// enemy kind the waves bring in, as many of each as the room that brings the most of it; what
// their deaths leave (the pickups they can drop, the gore their bursts throw) for as many deaths
// as the busiest room has enemies; and the spawn effect that comes with each enemy, one for every
// enemy of the floor, as each stays hidden in the scene once played. Destroyed clones go back to
// their pools (engine clone_pool.h), so a fight clones from what is ready instead of taking memory
// as enemies come and go. Nothing here draws from the random source or wakes anything: readying
// the pools never changes play.

namespace engine {
class World;
}

namespace game {

void WarmEncounterPools(engine::World& world);

}  // namespace game
