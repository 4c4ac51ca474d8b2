#pragma once

// An activity of the player: running, jumping, crouching, zooming, interacting, attacking,
// reloading, changing weapon, climbing, being dead. It is active or not. An attempt to start or
// stop it asks every condition registered by the framework's pieces (a weapon cannot fire while
// it is being changed), and every start and stop is announced through `started` and `stopped`,
// after the change. The local player also sends them on as named messages (local_player.h).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw {

class Activity {
public:
  // A condition sees the argument of the attempt (the weapon index of a weapon change).
  using Condition = std::function<bool(int argument)>;

  explicit Activity(std::string name) : name_(std::move(name)) {}
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  const std::string& name() const { return name_; }
  bool active() const { return active_; }
  // The argument of the last start; 0 for most activities.
  int argument() const { return argument_; }
  // Whether the last start or stop attempt came from the player's own input.
  bool fromPlayerInput() const { return fromPlayerInput_; }

  // Starts unless active already or a start condition refuses; true when it started.
  bool TryStart(bool fromPlayerInput = false, int argument = 0);
  // Stops if active, unless a stop condition refuses; true when it stopped.
  bool TryStop(bool fromPlayerInput = false);
  // Starts without asking the conditions; an active activity is stopped first, so both its
  // events are raised.
  void Start(int argument = 0);
  // Stops at once when active, without asking.
  void Stop();

  // Conditions that belong to an object are dropped once it is gone.
  void AddStartCondition(Condition condition, engine::Object* owner = nullptr);
  void AddStopCondition(Condition condition, engine::Object* owner = nullptr);

  engine::Event<Activity&> started;
  engine::Event<Activity&> stopped;

private:
  friend class LocalPlayer;  // declares the flag as run-time state

  struct Rule {
    std::shared_ptr<const Condition> condition;  // shared, so an attempt's snapshot copies no captured state
    engine::RefBase owner;
    bool hasOwner;
  };
  static bool Allows(std::vector<Rule>& rules, int argument);

  std::string name_;
  bool active_ = false;
  int argument_ = 0;
  bool fromPlayerInput_ = false;
  std::vector<Rule> startRules_;
  std::vector<Rule> stopRules_;
};

}  // namespace fw
