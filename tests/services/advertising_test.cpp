/*
 * Drives the simulated advert service frame by frame and compares the callbacks it makes with an
 * exact log. Settings are written first, then Initialize starts the loading, Show asks for an
 * advert, and the answers arrive during later frames. Because the log stores the frame number with
 * each call, the tests pin down when a callback comes as well as which one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "services/simulated_advertising.h"

namespace {

using namespace engine;
using services::AdvertResult;
// Rounded up from a sixtieth of a second, so 30 frames add up to 500,000,010 ns and do reach a
// delay of half a second.
constexpr int64_t kFrame = 16'666'667;

// Writes every callback it gets, with the frame it came in.
struct Log : services::AdvertListener {
  World* world = nullptr;
  std::vector<std::string> calls;
  void Write(const std::string& what) { calls.push_back(std::to_string(world->time().frameCount()) + " " + what); }
  void OnAdvertReady(const std::string& p) override { Write("ready " + p); }
  // The message is dropped, so the tests check that an error came and when, not its wording.
  void OnAdvertError(const std::string&) override { Write("error"); }
  void OnAdvertStarted(const std::string& p) override { Write("started " + p); }
  void OnAdvertFinished(const std::string& p, AdvertResult r) override {
    Write("finished " + p + " " + services::AdvertResultName(r));
  }
};

// A world with its advert service and a log already listening.
struct AdvertRun {
  World world;
  Log log;
  services::Advertising* ads;
  // Settings go in before Of first asks for the service, so it cannot start from older values. The
  // parameter is a plain function pointer, so a lambda passed here must not capture anything.
  explicit AdvertRun(void (*settings)(SettingsStore&) = nullptr) {
    if (settings) settings(world.settings());
    log.world = &world;
    ads = &services::Advertising::Of(world);
    ads->AddListener(log);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
};

TEST(SimulatedAdvertising, AdvertsBecomeReadyAfterTheDelayAndReportTheChosenOutcome) {
  AdvertRun run([](SettingsStore& s) {
    s.SetFloat("AdvertReadyDelay", 0.5f);
    s.SetFloat("AdvertShowSeconds", 1);
    s.SetString("AdvertOutcome", "skipped");
  });
  EXPECT_FALSE(run.ads->IsReady()) << "nothing before initialisation";
  run.ads->Initialize("1234567");
  EXPECT_EQ(static_cast<services::SimulatedAdvertising*>(run.ads)->gameId(), "1234567");
  // 29 frames are about 0.483 seconds, just short of the delay; frame 30 completes it, as the log
  // shows.
  run.Frames(29);
  EXPECT_FALSE(run.ads->IsReady(services::Advertising::kRewardedPlacement));
  run.Frames(2);
  EXPECT_TRUE(run.ads->IsReady());
  EXPECT_TRUE(run.ads->IsReady("rewardedVideo"));
  EXPECT_FALSE(run.ads->IsReady("other")) << "an unknown placement is never ready";

  run.world.time().SetTimeScale(0);  // the game pauses for the advert; the advert plays on
  run.ads->Show("rewardedVideo");
  EXPECT_FALSE(run.ads->IsReady()) << "nothing else while one plays";
  run.Frames(1);
  run.Frames(60);
  // Show is called after frame 31, so the advert starts in frame 32 and ends 60 frames, one
  // second, later in frame 92.
  const std::vector<std::string> expected{"30 ready ", "30 ready rewardedVideo", "32 started rewardedVideo",
                                          "92 finished rewardedVideo skipped"};
  EXPECT_EQ(run.log.calls, expected);
  EXPECT_TRUE(run.ads->IsReady()) << "the interstitial stayed ready";
  EXPECT_FALSE(run.ads->IsReady("rewardedVideo")) << "the shown placement loads its next advert";
}

TEST(SimulatedAdvertising, AnUnfilledOrUnreadyShowFailsThroughTheCallbacks) {
  AdvertRun run([](SettingsStore& s) {
    s.SetFloat("AdvertReadyDelay", 0);
    s.SetFloat("AdvertFill", 0);
  });
  run.ads->Initialize("1");
  run.Frames(120);
  EXPECT_FALSE(run.ads->IsReady()) << "a network with no fill never has an advert";
  run.ads->Show();
  EXPECT_TRUE(run.log.calls.empty()) << "callbacks come during a frame, not from inside Show";
  run.Frames(1);
  // A failed show reports twice in the same frame, first the error and then the finish, so a game
  // waiting for the finish is not left hanging.
  EXPECT_EQ(run.log.calls, (std::vector<std::string>{"121 error", "121 finished  failed"}));
}

TEST(SimulatedAdvertising, SettingsOutOfRangeTakeTheDefaults) {
  for (auto* settings : std::vector<void (*)(SettingsStore&)>{
           [](SettingsStore& s) {
             s.SetFloat("AdvertReadyDelay", -1);
             s.SetFloat("AdvertFill", 7);
             s.SetString("AdvertOutcome", "watched");
             s.SetFloat("AdvertShowSeconds", 1e30f);
           },
           [](SettingsStore& s) {
             s.SetString("AdvertReadyDelay", "soon");
             // NaN fails every ordered comparison, so a check that merely rejects values below or
             // above the range would let it through. The outcome and show time stay unset here and
             // must give their defaults too.
             s.SetFloat("AdvertFill", std::numeric_limits<float>::quiet_NaN());
           }}) {
    World world;
    settings(world.settings());
    const services::AdvertBehaviour b = services::AdvertBehaviour::FromSettings(world.settings());
    EXPECT_EQ(b.readyDelay, 2.0f);
    EXPECT_EQ(b.fill, 1.0f);
    EXPECT_EQ(b.outcome, AdvertResult::Finished);
    EXPECT_EQ(b.showSeconds, 3.0f);
  }
}

// A listener that lives in a scene object stops hearing once the object is gone.
struct ListeningBehaviour : Behaviour, services::AdvertListener {
  UC_COMPONENT(ListeningBehaviour, Behaviour)
public:
  int finished = 0;
  void OnAdvertFinished(const std::string&, AdvertResult) override { ++finished; }
};

TEST(SimulatedAdvertising, ADestroyedOwnerIsNoLongerCalled) {
  // With no show time, two frames are enough for an advert to start and finish. The ready delay
  // keeps its default of 2 seconds, which 200 frames cover.
  AdvertRun run([](SettingsStore& s) { s.SetFloat("AdvertShowSeconds", 0); });
  GameObject* manager = run.world.CreateObject("GameManager");
  auto* listener = manager->AddComponent<ListeningBehaviour>();
  // The second argument names the component whose life the registration is tied to; the log was
  // added without one.
  run.ads->AddListener(*listener, listener);
  run.ads->Initialize("1");
  run.Frames(200);
  run.ads->Show();
  run.Frames(2);
  EXPECT_EQ(listener->finished, 1);
  run.world.Destroy(*manager);
  run.Frames(1);
  run.Frames(200);
  run.ads->Show();
  run.Frames(2);  // would touch freed memory in the sanitizer build if it called the listener
  // The log still listens, so its last entry proves that the second advert did finish and the
  // destroyed listener had a callback to miss. The frame number is cut off before comparing.
  EXPECT_EQ(run.log.calls.back().substr(run.log.calls.back().find(' ') + 1), "finished  finished");
}

}  // namespace
