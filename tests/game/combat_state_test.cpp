/*
 * Checks how SetInCombat switches the music and door colour, and the black flash between rooms.
 * Each call stores how far the playing track has got, starts the other state's track from its own
 * stored position, and fades the volume in from zero. Results therefore depend on the order of the
 * calls and on the frames run between them, with 60 frames to a second.
 */
#include <gtest/gtest.h>

#include "engine/scene_fixture.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;

TEST(CombatState, EachTrackResumesWhereItWasLeftAndTheDoorsTakeTheirColour) {
  RoomWorld w;
  game::GameManager& m = *w.manager;
  AudioSource& music = *m.music;
  m.SetInCombat(false);
  w.Frames(60);
  EXPECT_EQ(music.clip(), m.ambientMusic);
  EXPECT_EQ(w.doorMaterial->color, m.doorOpen);

  m.SetInCombat(true);
  EXPECT_EQ(music.clip(), m.battleMusic[0]);
  // Entering combat stored the ambient position, 60 frames or one second in; the battle track has
  // none yet and starts at 0.
  EXPECT_NEAR(m.ambientMusicTime, 1.0f, 0.02f);
  EXPECT_NEAR(music.time(), 0, 1e-4f);
  EXPECT_EQ(w.doorMaterial->color, m.doorLocked) << "every door shows it is locked";
  w.Frames(120);

  m.SetInCombat(false);
  // 120 frames of battle music make two seconds, stored on leaving combat.
  EXPECT_NEAR(m.battleMusicTime, 2.0f, 0.02f);
  EXPECT_NEAR(music.time(), 1.0f, 0.02f) << "the ambient track goes on from before the fight";
  EXPECT_EQ(w.doorMaterial->color, m.doorOpen);
  w.Frames(60);

  m.SetInCombat(true);
  EXPECT_NEAR(music.time(), 2.0f, 0.02f) << "a second fight resumes the battle track where the first left it";
  EXPECT_TRUE(music.isPlaying());
}

TEST(CombatState, EverySetFadesInFromSilenceToExactlyFull) {
  RoomWorld w;
  game::GameManager& m = *w.manager;
  AudioSource& music = *m.music;
  m.SetInCombat(false);
  w.Frames(300);
  // 300 frames are five seconds, longer than the four-second fade, so the drop to zero below can
  // only come from the new call.
  ASSERT_EQ(music.volume, 1.0f);
  m.SetInCombat(false);  // already false: still restarts and fades
  EXPECT_EQ(music.volume, 0.0f);
  EXPECT_EQ(music.clip(), m.ambientMusic);
  std::vector<float> steps;
  for (int i = 0; i < 11; ++i) {
    w.Frames(24);  // 0.4 s
    steps.push_back(music.volume);
  }
  // Sample i is taken after i + 1 steps, so it should read 0.1 * (i + 1), with a little room for
  // rounding in the repeated additions.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(steps[static_cast<size_t>(i)], 0.1f * static_cast<float>(i + 1), 1e-5f) << "step " << i;
  EXPECT_EQ(steps[10], 1.0f) << "ten steps of 0.1 every 0.4 s, then exactly full";

  // Two fades started within four seconds both step the volume; the later one's last write wins.
  m.SetInCombat(true);
  w.Frames(60);
  m.SetInCombat(false);
  // Five seconds from the second start outlast both fades, the first of which began one second
  // earlier.
  w.Frames(300);
  EXPECT_EQ(music.volume, 1.0f);
}

// The manager made in Hub outlives the load of Crypt, whose builder makes nothing, so the same
// object is looked at before and after.
TEST(CombatState, TheFirstFightAfterALoadStartsWhereTheMusicWasWhenTheSceneWasWired) {
  engine::testing::CodeScenes scenes;
  WorldOptions options;
  // The options keep a pointer to `scenes`, which is declared before the world and so is destroyed
  // after it.
  options.scenes = &scenes;
  options.seed = 3;
  World world(std::move(options));
  AssetRef<AudioClip> battle = Tone("battle", 60, 330), ambient = Tone("ambient", 60, 220);
  scenes.scenes["Hub"] = [&](World& w) {
    GameObject* object = w.CreateObject("GameManager");
    // Keeps the source silent until the manager itself starts a track.
    object->AddComponent<AudioSource>()->playOnAwake = false;
    auto* manager = object->AddComponent<game::GameManager>();
    manager->battleMusic = {battle};
    manager->ambientMusic = ambient;
  };
  scenes.scenes["Crypt"] = [](World&) {};
  ASSERT_TRUE(world.LoadSceneNow("Hub"));
  game::GameManager& m = *game::GameManager::instance();
  for (int i = 0; i < 90; ++i) world.RunFrame(kFrame);
  ASSERT_NEAR(m.music->time(), 1.5f, 0.02f);
  ASSERT_TRUE(world.LoadSceneNow("Crypt"));
  // The combat-off call made by the load puts the playing position, 90 frames or 1.5 seconds, into
  // the battle slot, so the first fight starts there.
  EXPECT_NEAR(m.battleMusicTime, 1.5f, 0.02f) << "the load's own combat-off keeps the position the music had";
  EXPECT_EQ(m.ambientMusicTime, 0.0f);
  EXPECT_NEAR(m.music->time(), 0, 1e-4f) << "the ambient track starts again";
  m.SetInCombat(true);
  EXPECT_NEAR(m.music->time(), 1.5f, 0.02f) << "not at 0";
}

TEST(CombatState, TheRoomTransitionFlashShowsOpaqueBlack) {
  RoomWorld w;
  // White and fully transparent to begin with, so both the colour and the alpha have to change for
  // the check to pass.
  w.spawnEffect->GetComponent<Image>()->color = Color(1, 1, 1, 0);
  w.manager->PlayRoomTransitionEffect();
  EXPECT_TRUE(w.spawnEffect->activeSelf());
  EXPECT_EQ(w.spawnEffect->GetComponent<Image>()->color, Color(0, 0, 0, 1));
}

}  // namespace
