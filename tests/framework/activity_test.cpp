/*
 * Checks how an activity starts and stops. The attempts ask the conditions first and return
 * whether they succeeded, while Start and Stop skip the conditions; both ways announce real
 * changes to the listeners. A condition may be tied to an object and goes when that object does.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "framework/player/activity.h"

namespace {

TEST(Activity, AttemptsAskTheConditionsAndAnnounceEveryChange) {
  fw::Activity change("SetWeapon");
  std::vector<std::string> heard;
  change.started.Add([&](fw::Activity& a) { heard.push_back("start " + std::to_string(a.argument())); });
  change.stopped.Add([&](fw::Activity&) { heard.push_back("stop"); });
  // Captured by reference, so the stop condition follows later changes to it.
  bool mayStop = false;
  change.AddStartCondition([](int index) { return index != 2; });
  change.AddStopCondition([&](int) { return mayStop; });

  EXPECT_FALSE(change.TryStart(true, 2)) << "a condition sees the argument and refuses it";
  EXPECT_FALSE(change.active());
  EXPECT_TRUE(change.TryStart(true, 1));
  EXPECT_TRUE(change.fromPlayerInput());
  EXPECT_FALSE(change.TryStart(true, 3)) << "an active activity does not start again";
  EXPECT_FALSE(change.TryStop()) << "a stop condition holds it";
  mayStop = true;
  EXPECT_TRUE(change.TryStop());
  EXPECT_FALSE(change.TryStop()) << "nothing to stop";

  // The start condition refused 2 above, yet this goes through.
  change.Start(2);  // asks nothing
  change.Start(3);  // restarts: stopped, then started
  // Start also clears the mark left by the earlier attempt from player input.
  EXPECT_FALSE(change.fromPlayerInput());
  change.Stop();
  change.Stop();
  EXPECT_EQ(heard, (std::vector<std::string>{"start 1", "stop", "start 2", "stop", "start 3", "stop"}));
}

TEST(Activity, DropsTheConditionsOfObjectsThatAreGone) {
  engine::World world;
  engine::GameObject* blocker = world.CreateObject("Blocker");
  fw::Activity run("Run");
  run.AddStartCondition([](int) { return false; }, blocker);
  EXPECT_FALSE(run.TryStart());
  world.Destroy(*blocker);
  // Destruction takes effect while a frame runs, so one is needed before the next attempt.
  world.RunFrame(16'666'667);
  EXPECT_TRUE(run.TryStart()) << "the refusal left with its owner";
}

}  // namespace
