#pragma once

// The shipped first floor played as its fights are: the player is put in a room that has not
// fought yet, the room's first wave comes in and closes the doors, and the player, kept alive,
// fires the laser pistol at the nearest enemy. Waves follow waves as their enemies die, and a
// cleared room opens the way to the next.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace bench {

class FloorFight {
public:
  explicit FloorFight(uint64_t seed);

  engine::World& world() { return *world_; }

  // Puts the player in the next room of the layout that has not fought and plays until its fight
  // begins; false when no room with a fight is left.
  bool EnterNextRoom();
  bool inCombat() const;

  // The enemies now in play.
  const std::vector<engine::GameObject*>& Enemies();
  // Turns the player's view to the nearest enemy, if any.
  void AimAtNearest();
  // One frame of play with the player kept alive.
  void Step();
  // One frame of play in which every enemy that has been in play for `lifeFrames` frames is dealt a
  // blow that kills it, as the player's shots would; counts the enemies that came in and died.
  void StepKilling(int lifeFrames);

  int spawns = 0;
  int deaths = 0;

private:
  struct Seen {
    engine::Ref<engine::GameObject> enemy;
    int frames = 0;
    bool dead = false;
  };

  std::unique_ptr<engine::World> world_;
  size_t nextRoom_ = 1;  // the layout's first room is the starting room, which never fights
  std::vector<engine::GameObject*> enemies_;
  std::vector<Seen> seen_;
};

}  // namespace bench
