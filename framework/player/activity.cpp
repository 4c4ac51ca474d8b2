/*
 * Switches an activity on and off along two paths: the Try calls ask the registered rules and may
 * be refused, while Start and Stop skip them. On both paths the fields are written before the
 * event is raised, so a listener reads the new state.
 */
#include "framework/player/activity.h"

#include <algorithm>
#include <memory>

#include "engine/core/scratch_vector.h"
#include "engine/core/small_blocks.h"

namespace fw {

bool Activity::Allows(std::vector<Rule>& rules, int argument) {
  // hasOwner tells a rule registered without an owner, which stays, from one whose owner is gone,
  // which must not be asked again.
  rules.erase(std::remove_if(rules.begin(), rules.end(), [](const Rule& r) { return r.hasOwner && !r.owner.object(); }),
              rules.end());
  // A condition may register another; ask those present when the attempt began. The list is on
  // loan and shares the conditions, so an attempt allocates nothing.
  engine::ScratchVector<std::shared_ptr<const Condition>> asked;
  for (const Rule& rule : rules) asked->push_back(rule.condition);
  for (const auto& condition : *asked) {
    if (!(*condition)(argument)) return false;
  }
  return true;
}

bool Activity::TryStart(bool fromPlayerInput, int argument) {
  if (active_ || !Allows(startRules_, argument)) return false;
  fromPlayerInput_ = fromPlayerInput;
  argument_ = argument;
  active_ = true;
  started.Invoke(*this);
  return true;
}

bool Activity::TryStop(bool fromPlayerInput) {
  // Stop conditions are given the argument of the last start.
  if (!active_ || !Allows(stopRules_, argument_)) return false;
  fromPlayerInput_ = fromPlayerInput;
  active_ = false;
  stopped.Invoke(*this);
  return true;
}

void Activity::Start(int argument) {
  // Comes before the new argument is stored: restarting from 2 to 3, `stopped` listeners still
  // read 2 and `started` listeners read 3.
  Stop();
  fromPlayerInput_ = false;
  argument_ = argument;
  active_ = true;
  started.Invoke(*this);
}

void Activity::Stop() {
  if (!active_) return;
  active_ = false;
  stopped.Invoke(*this);
}

void Activity::AddStartCondition(Condition condition, engine::Object* owner) {
  startRules_.push_back({std::allocate_shared<const Condition>(engine::SmallBlockAllocator<Condition>{}, std::move(condition)), engine::RefBase(owner), owner != nullptr});
}

void Activity::AddStopCondition(Condition condition, engine::Object* owner) {
  stopRules_.push_back({std::allocate_shared<const Condition>(engine::SmallBlockAllocator<Condition>{}, std::move(condition)), engine::RefBase(owner), owner != nullptr});
}

}  // namespace fw
