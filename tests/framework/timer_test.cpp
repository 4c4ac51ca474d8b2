/*
 * Runs a bare world frame by frame and records which timers ring and when. Each timer belongs to a
 * component and may be tied to a handle, and the tests cover the ways it can end: by running, by
 * being cancelled, by its handle being used again, or by its owner being destroyed.
 */
#include <gtest/gtest.h>

#include "framework/timer.h"
#include "player_fixture.h"

namespace {

using namespace fwtest;

// Asks for a timer of no delay from inside its Update, once.
class ZeroDelayAsker : public Behaviour {
  UC_COMPONENT(ZeroDelayAsker, Behaviour)

public:
  uint64_t askedOn = 0, ranOn = 0;
  void Update() override {
    // Zero stands for not asked yet, which keeps the request to a single frame.
    if (askedOn) return;
    askedOn = world()->time().frameCount();
    fw::Timer::In(*this, 0, [this] { ranOn = world()->time().frameCount(); });
  }
};

TEST(Timer, RunsAfterItsDelayOfGameTimeAndNeverInTheFrameItWasAsked) {
  World world;
  GameObject* owner = world.CreateObject("Owner");
  auto* asker = owner->AddComponent<ZeroDelayAsker>();
  std::vector<float> rang;
  fw::TimerHandle handle;
  fw::Timer::In(*asker, 0.5f, [&] { rang.push_back(world.time().time()); }, handle);
  EXPECT_TRUE(handle.Active());
  // 27 frames are 0.45 s, just short of the delay; the six after them make 0.55 s, just past it.
  for (int i = 0; i < 27; ++i) world.RunFrame(kFrame);
  EXPECT_TRUE(rang.empty());
  for (int i = 0; i < 6; ++i) world.RunFrame(kFrame);
  ASSERT_EQ(rang.size(), 1u);
  EXPECT_GE(rang[0], 0.5f);
  EXPECT_FALSE(handle.Active()) << "a handle is done once its event has run";
  EXPECT_EQ(asker->ranOn, asker->askedOn + 1) << "a delay of 0 runs on the next frame";
}

TEST(Timer, HandlesCancelAndReplaceAndAGoneOwnerSilencesItsTimers) {
  World world;
  GameObject* owner = world.CreateObject("Owner");
  auto* keeper = owner->AddComponent<ZeroDelayAsker>();
  GameObject* doomed = world.CreateObject("Doomed");
  auto* gone = doomed->AddComponent<ZeroDelayAsker>();
  std::vector<std::string> rang;
  fw::TimerHandle handle;

  fw::Timer::In(*keeper, 0.1f, [&] { rang.push_back("cancelled"); }, handle);
  handle.Cancel();
  EXPECT_FALSE(handle.Active());
  fw::Timer::In(*keeper, 0.1f, [&] { rang.push_back("replaced"); }, handle);
  // Using the handle again while its timer is pending drops that timer, so only the last of the
  // two may ring.
  fw::Timer::In(*keeper, 0.2f, [&] { rang.push_back("replacement"); }, handle);
  fw::Timer::In(*gone, 0.1f, [&] { rang.push_back("orphan"); });
  world.Destroy(*doomed);
  // Half a second outlasts every delay asked for, so a name absent from the list was silenced and
  // not merely late.
  for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(rang, std::vector<std::string>{"replacement"});
}

}  // namespace
