/*
 * Checks the small effect components one at a time, each in a World built inside its own test. A
 * test puts the component and what it works on onto an object, steps the world by fixed frames or
 * calls the effect directly, and then reads the state left behind. No content is loaded: clips are
 * made from constant samples and meshes come from the box primitive. Set-up order matters in
 * several tests, since components act when they are added or on the next frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/particle_system.h"
#include "game/effects/aspect_ratio_setter.h"
#include "game/effects/audio_utility.h"
#include "game/effects/mesh_combiner.h"
#include "game/effects/particle_disabler.h"
#include "game/effects/particle_sound.h"
#include "game/effects/play_sounds.h"

namespace {

using namespace engine;
// One sixtieth of a second in nanoseconds, so six frames last about 0.1 s.
constexpr int64_t kFrame = 16'666'667;

// The default 0.5 s makes 4000 samples at 8000 Hz. That outlasts a single frame many times over,
// so a clip that was started still plays when a test looks at it.
AssetRef<AudioClip> Beep(const char* name, float seconds = 0.5f) {
  return AssetRef<AudioClip>(
      AudioClip::FromSamples(name, 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.25f)));
}

// With the emission rate at 0, particles come only from a test's own Emit calls, which makes the
// number of births on each frame known. The 0.1 s lifetime lasts about six frames; a test that
// needs particles to stay sets a longer one.
ParticleSystem* QuietEmitter(GameObject& object) {
  auto* particles = object.AddComponent<ParticleSystem>();
  particles->Stop(true);  // it played on being added to a live object
  particles->emissionRate = 0;
  particles->startLifetime = 0.1f;
  return particles;
}

TEST(ParticleDisabler, RemovesItsObjectOnceTheEffectIsOver) {
  World world;
  GameObject* spark = world.CreateObject("Spark");
  auto* particles = QuietEmitter(*spark);
  spark->AddComponent<game::ParticleDisabler>();
  particles->Emit(3);
  // Turns false once the object is destroyed, which the plain pointers cannot show. After the
  // loop, spark and particles must not be used.
  Ref<GameObject> ref = spark;
  world.RunFrame(kFrame);
  EXPECT_TRUE(ref) << "particles still alive";
  // Twelve frames are 0.2 s, twice the particles' lifetime. The loop ends as soon as the object is
  // gone.
  for (int i = 0; i < 12 && ref; ++i) world.RunFrame(kFrame);
  EXPECT_FALSE(ref) << "destroyed once its last particle died";
}

TEST(ParticleSound, PlaysOnFramesWithBirthsOnly) {
  World world;
  GameObject* fountain = world.CreateObject("Fountain");
  auto* particles = QuietEmitter(*fountain);
  // Five seconds keeps the four particles alive through the whole test, so the last frame has
  // living particles but no births.
  particles->startLifetime = 5;
  auto* source = fountain->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* sound = fountain->AddComponent<game::ParticleSound>();
  sound->emitter = particles;
  sound->OnBirthSound = Beep("crackle");

  world.RunFrame(kFrame);
  EXPECT_FALSE(source->isPlaying()) << "no particle born, no sound";
  particles->Emit(4);
  world.RunFrame(kFrame);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), sound->OnBirthSound);
  // The clip would otherwise still be sounding on the next frame, and a wrong second start could
  // not be told from the first.
  source->Stop();
  world.RunFrame(kFrame);
  EXPECT_FALSE(source->isPlaying()) << "the same particles alive next frame are no births";
}

// The pitch set is the time scale times a factor, drawn from the given range when there is one. At
// scale 0 the source still starts, with pitch 0.
TEST(AudioUtility, PitchFollowsTheTimeScaleAndAPausedGamePlaysAtPitchZero) {
  World world;
  auto* source = world.CreateObject("Voice")->AddComponent<AudioSource>();
  source->playOnAwake = false;
  std::vector<AssetRef<AudioClip>> clips{Beep("a"), Beep("b")};

  world.time().SetTimeScale(0);
  game::AudioUtility::PlayRandomSound(source, &clips);
  EXPECT_EQ(source->pitch, 0.0f);
  EXPECT_TRUE(source->isPlaying());

  world.time().SetTimeScale(0.5f);
  game::AudioUtility::PlayRandomSound(source, &clips, Vector2(1.5f, 2.0f));
  // The factor is random, so only its limits can be checked: 0.5 x 1.5 = 0.75 and 0.5 x 2.0 = 1.0.
  EXPECT_GE(source->pitch, 0.75f);
  EXPECT_LE(source->pitch, 1.0f);

  // A marker value that none of the calls above produced, so any write by the three calls below
  // would show.
  source->pitch = 3;
  std::vector<AssetRef<AudioClip>> empty;
  game::AudioUtility::PlayRandomSound(source, &empty);
  game::AudioUtility::PlayRandomSound(source, nullptr);
  game::AudioUtility::PlayRandomSound(nullptr, &clips);
  EXPECT_EQ(source->pitch, 3.0f) << "missing pieces leave the source alone";
}

TEST(PlaySounds, AnimationEventsPlayFootstepsAndTheMeleeShout) {
  World world;
  GameObject* imp = world.CreateObject("Imp");
  auto* feet = imp->AddComponent<AudioSource>();
  auto* voice = imp->AddComponent<AudioSource>();
  feet->playOnAwake = voice->playOnAwake = false;
  feet->SetClip(Beep("step"));
  auto* sounds = imp->AddComponent<game::PlaySounds>();
  sounds->feetAudio = feet;
  sounds->voiceAudio = voice;
  sounds->meleeVoice = Beep("shout");
  // The handlers are reached by name, so renaming one breaks its event without a compile error.
  // The feet play the clip already on their source, while the shout is first put on the voice
  // source.
  EXPECT_EQ(imp->SendMessage("PlayFootstepSound"), 1);
  EXPECT_EQ(imp->SendMessage("PlayMeleeVoice"), 1);
  EXPECT_TRUE(feet->isPlaying());
  EXPECT_EQ(voice->clip(), sounds->meleeVoice);
  EXPECT_TRUE(voice->isPlaying());
}

TEST(AspectRatioSetter, HoldsTheCameraAtSixteenByNine) {
  World world;
  GameObject* view = world.CreateObject("View");
  auto* camera = view->AddComponent<Camera>();
  // Starts square, so the 16:9 found after the frame can only come from the setter.
  camera->SetAspect(1.0f);
  view->AddComponent<game::AspectRatioSetter>();
  world.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(camera->aspect, 1.7777778f);
}

TEST(MeshCombiner, MergesEveryMeshBelowIntoItsOwnAndSwitchesTheSourcesOff) {
  World world;
  GameObject* room = world.CreateObject("Room");
  room->AddComponent<MeshFilter>()->primitive = "box";
  GameObject* pillar = world.CreateObject("Pillar", &room->transform());
  pillar->transform().SetLocalPosition({3, 0, 0});
  pillar->AddComponent<MeshFilter>()->primitive = "box";
  GameObject* crate = world.CreateObject("Crate", &room->transform());
  crate->AddComponent<MeshFilter>()->primitive = "box";
  // Must be read before the frame runs, because the combiner then replaces the mesh on this same
  // filter.
  const size_t boxVertices = room->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
  room->AddComponent<game::MeshCombiner>();

  world.RunFrame(kFrame);
  auto combined = room->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_NE(combined, nullptr);
  // The room's own box counts as well as the pillar and the crate.
  EXPECT_EQ(combined->vertexCount(), 3 * boxVertices);
  // The pillar stands at x = 3 and its box reaches 0.5 further. The other two sit at the origin
  // and end at 0.5, so 3.5 shows that the offset was applied.
  EXPECT_NEAR(combined->boundsMax().x, 3.5f, 1e-5f) << "each part placed by its transform";
  EXPECT_TRUE(room->activeSelf()) << "its own object is switched on again";
  EXPECT_FALSE(pillar->activeSelf());
  EXPECT_FALSE(crate->activeSelf());
}

}  // namespace
