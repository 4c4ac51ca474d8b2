#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "rig/controls.h"

namespace {

using namespace engine;
constexpr int64_t kFrame = 16'666'667;

// Reads "Attack" in Update and again in LateUpdate, as the player's input and a later reader would.
struct AttackReader : Behaviour {
  UC_COMPONENT(AttackReader, Behaviour)
public:
  struct Seen {
    bool held, down, up;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  std::vector<Seen> early, late;
  Seen Read() const {
    const rig::Controls& rig = rig::Controls::Of(*world());
    return {rig.GetButton("Attack"), rig.GetButtonDown("Attack"), rig.GetButtonUp("Attack")};
  }
  void Update() override { early.push_back(Read()); }
  void LateUpdate() override { late.push_back(Read()); }
};

// Presses "Attack" in its Update of one chosen frame, after the reader of that frame has read.
struct MidFramePresser : Behaviour {
  UC_COMPONENT(MidFramePresser, Behaviour)
public:
  uint64_t pressOnFrame = 0;
  void Update() override {
    if (world()->time().frameCount() == pressOnFrame) rig::Controls::Of(*world()).PressButton("Attack");
  }
};

TEST(Controls, AButtonEdgeBelongsToExactlyOneFrameWhateverTheSource) {
  World world;
  auto* reader = world.CreateObject("Reader")->AddComponent<AttackReader>();
  auto* presser = world.CreateObject("Presser")->AddComponent<MidFramePresser>();
  rig::Controls& rig = rig::Controls::Of(world);
  using Seen = AttackReader::Seen;

  world.RunFrame(kFrame);  // frame 1: nothing
  rig.PressButton("Attack");  // between frames, as the window or a script writes
  world.RunFrame(kFrame);  // frame 2: pressed
  world.RunFrame(kFrame);  // frame 3: held
  rig.ReleaseButton("Attack");
  world.RunFrame(kFrame);  // frame 4: released
  presser->pressOnFrame = 5;
  world.RunFrame(kFrame);  // frame 5: the press is written after this frame's reader read
  world.RunFrame(kFrame);  // frame 6: so it shows here, for the whole frame

  const std::vector<Seen> expected{{false, false, false}, {true, true, false}, {true, false, false},
                                   {false, false, true},  {false, false, false}, {true, true, false}};
  EXPECT_EQ(reader->early, expected);
  EXPECT_EQ(reader->late, expected) << "every reader of a frame sees the same edges, early or late";
}

TEST(Controls, ATapBetweenTwoFramesIsHeldForOneFrameAndReleasedInTheNext) {
  World world;
  rig::Controls& rig = rig::Controls::Of(world);
  world.RunFrame(kFrame);
  rig.PressButton("Jump");
  rig.ReleaseButton("Jump");
  world.RunFrame(kFrame);
  EXPECT_TRUE(rig.GetButton("Jump"));
  EXPECT_TRUE(rig.GetButtonDown("Jump"));
  world.RunFrame(kFrame);
  EXPECT_FALSE(rig.GetButton("Jump"));
  EXPECT_TRUE(rig.GetButtonUp("Jump"));
  EXPECT_FALSE(rig.GetButtonDown("Jump"));
  world.RunFrame(kFrame);
  EXPECT_FALSE(rig.GetButtonUp("Jump")) << "the release edge lasts one frame";

  // A press while held adds no second edge.
  rig.PressButton("Jump");
  world.RunFrame(kFrame);
  rig.PressButton("Jump");
  world.RunFrame(kFrame);
  EXPECT_TRUE(rig.GetButton("Jump"));
  EXPECT_FALSE(rig.GetButtonDown("Jump"));

  // A flood of presses from a stuck source stays bounded and still ends in the last state.
  for (int i = 0; i < 10000; ++i) {
    rig.ReleaseButton("Jump");
    rig.PressButton("Jump");
  }
  rig.ReleaseButton("Jump");
  for (size_t i = 0; i < rig::Controls::kMaxQueuedEdges + 2; ++i) world.RunFrame(kFrame);
  EXPECT_FALSE(rig.GetButton("Jump"));
}

TEST(Controls, AxesAreSetOrFedMotionAndResetPutsEverythingAtRestWithoutEdges) {
  World world;
  rig::Controls& rig = rig::Controls::Of(world);
  EXPECT_EQ(rig.GetAxis("Horizontal"), 0.0f) << "an axis nobody set reads 0";

  rig.SetAxis("Horizontal", 0.75f);
  rig.SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
  rig.AddAxisMotion("Mouse X", 2);
  rig.AddAxisMotion("Mouse X", 3);
  world.RunFrame(kFrame);
  EXPECT_EQ(rig.GetAxis("Horizontal"), 0.75f);
  EXPECT_EQ(rig.GetAxis("Vertical"), 0.0f) << "not a number reads as rest";
  EXPECT_EQ(rig.GetAxis("Mouse X"), 5.0f) << "the motion of the frame before";
  world.RunFrame(kFrame);
  EXPECT_EQ(rig.GetAxis("Horizontal"), 0.75f) << "a set axis keeps its value";
  EXPECT_EQ(rig.GetAxis("Mouse X"), 0.0f) << "no motion this frame";

  rig.PressButton("Attack");
  world.RunFrame(kFrame);
  ASSERT_TRUE(rig.GetButton("Attack"));
  rig.AddAxisMotion("Mouse X", 4);
  rig.PressButton("Reload");  // waiting for the next frame
  rig.ResetAxes();
  EXPECT_EQ(rig.GetAxis("Horizontal"), 0.0f);
  world.RunFrame(kFrame);
  EXPECT_FALSE(rig.GetButton("Attack"));
  EXPECT_FALSE(rig.GetButtonUp("Attack")) << "a press held over a pause does not act on release";
  EXPECT_FALSE(rig.GetButton("Reload"));
  EXPECT_EQ(rig.GetAxis("Mouse X"), 0.0f);
  // The finger that still rests on the button lifts later: nothing happens then either.
  rig.ReleaseButton("Attack");
  world.RunFrame(kFrame);
  EXPECT_FALSE(rig.GetButtonUp("Attack"));
}

TEST(Controls, OneRigPerWorldAndSwitchesReadOnUntilSet) {
  World world;
  EXPECT_EQ(rig::Controls::Find(world), nullptr);
  rig::Controls& rig = rig::Controls::Of(world);
  EXPECT_EQ(&rig::Controls::Of(world), &rig);
  EXPECT_EQ(rig::Controls::Find(world), &rig);
  EXPECT_TRUE(rig.GetSwitch("Attack"));
  rig.SetSwitch("Attack", false);
  EXPECT_FALSE(rig.GetSwitch("Attack"));
  EXPECT_TRUE(rig.GetSwitch("Zoom"));
}

}  // namespace
