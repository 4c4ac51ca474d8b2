/*
 * Checks sound playback by its clock and by its mix, and the making of clips. The clock tests run
 * a world frame by frame and read source positions and the list of voices; the mixing tests switch
 * the world's audio system to a loopback output and measure the samples it renders. There a frame
 * is run before each reading that follows a change, so that the change reaches the mix. The clip
 * tests need no world: they load recipes from content, fill recipe fields through a visitor or
 * parse WAV bytes, then compare samples or the wording of problems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/wav_file.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/files/kept_results.h"
#include "scene_fixture.h"
#include "support/fresh_temp_dir.h"

namespace engine::testing {
namespace {

// One frame in seconds, the step in which the expected positions below are counted.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kRate = 48000;

// A steady sine, so loudness compares cleanly between channels and distances.
AssetRef<AudioClip> Tone(float seconds, int sampleRate = 22050, float frequency = 440) {
  // Rounded to the nearest sample, not cut: 0.25 s at 22050 Hz is 5512.5, which becomes 5513.
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * sampleRate)));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * static_cast<float>(std::sin(6.283185307 * frequency * static_cast<double>(i) / sampleRate));
  }
  return AssetRef<AudioClip>(AudioClip::FromSamples("tone", sampleRate, 1, std::move(samples)));
}

void RunFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(kFrame60);
}

// The world owns the object, so the pointer is good until either is destroyed. playOnAwake is
// turned off so that a source waits for the test to start it.
AudioSource* MakeSource(World& world, const AssetRef<AudioClip>& clip, Vector3 position = {0, 0, 0}) {
  GameObject* object = world.CreateObject("Speaker");
  object->transform().SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->SetClip(clip);
  return source;
}

// --- the clock on the silent output ---------------------------------------------------------------

TEST(AudioClockTest, MusicResumesWhereEachTrackWasLeft) {
  // Either order the music code may use: position then play, or play then position.
  for (bool playFirst : {false, true}) {
    SCOPED_TRACE(playFirst ? "play, then set the position" : "set the position, then play");
    World world;
    AssetRef<AudioClip> ambient = Tone(10), battle = Tone(10);
    AudioSource* music = MakeSource(world, ambient);
    music->Play();
    RunFrames(world, 60);
    const float left = music->time();
    EXPECT_NEAR(left, 1.0f, 1e-3f);

    music->SetClip(battle);
    music->Play();
    RunFrames(world, 30);
    music->SetClip(ambient);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f) << "a new clip keeps no position";

    // Both orders have to end at the same place: Play must not rewind a position that was set, and
    // SetTime must work on a source already playing.
    if (playFirst) {
      music->Play();
      music->SetTime(left);
    } else {
      music->SetTime(left);
      music->Play();
    }
    EXPECT_NEAR(music->time(), left, 1e-6f);
    RunFrames(world, 30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), left + 0.5f, 1e-3f);
  }
}

TEST(AudioClockTest, ClipEndStopsUnlessLooping) {
  struct Case {
    bool loop;
    float pitch;
    int framesPlaying;  // still sounding after this many frames
  };
  // A 0.5 s clip lasts 30 frames at pitch 1, 15 at pitch 2.
  for (const Case c : {Case{false, 1, 29}, Case{false, 2, 14}, Case{true, 1, 29}}) {
    SCOPED_TRACE("loop " + std::to_string(c.loop) + " pitch " + std::to_string(c.pitch));
    World world;
    AudioSource* source = MakeSource(world, Tone(0.5f));
    source->loop = c.loop;
    source->pitch = c.pitch;
    source->Play();
    // At pitch 1, 29 frames cover 0.483 s of the clip and two more make 0.517 s; at pitch 2, 14
    // frames cover 0.467 s and two more make 0.533 s. The checks so fall just before and just
    // after the end at 0.5 s.
    RunFrames(world, c.framesPlaying);
    EXPECT_TRUE(source->isPlaying());
    RunFrames(world, 2);
    if (c.loop) {
      EXPECT_TRUE(source->isPlaying());
      RunFrames(world, 120);
      EXPECT_TRUE(source->isPlaying());
      EXPECT_LT(source->time(), 0.5f);
      // The looping case has pitch 1, so pitch is left out of the sum: 151 frames are 2.517 s,
      // which is 0.017 s into the sixth round.
      EXPECT_NEAR(source->time(), std::fmod((c.framesPlaying + 2 + 120) * kDt, 0.5f), 1e-3f);
    } else {
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->time(), 0.0f);
      EXPECT_TRUE(AudioSystem::Of(world).voices().empty());
    }
  }
}

TEST(AudioClockTest, MasterPauseHoldsEverythingButTimeScaleDoesNot) {
  World world;
  AudioSystem& audio = AudioSystem::Of(world);
  AudioSource* music = MakeSource(world, Tone(10));
  music->loop = true;
  music->Play();
  music->PlayOneShot(Tone(1.2f));
  RunFrames(world, 30);
  const float before = music->time();
  EXPECT_NEAR(before, 0.5f, 1e-3f);

  audio.SetMasterPaused(true);
  RunFrames(world, 120);
  EXPECT_EQ(music->time(), before);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(audio.voices().size(), 2u) << "the one-shot waits under the pause as well";

  audio.SetMasterPaused(false);
  RunFrames(world, 30);
  EXPECT_NEAR(music->time(), before + 0.5f, 1e-3f);
  EXPECT_EQ(audio.voices().size(), 2u);
  // The one-shot lasts 72 frames. It has played 60 by now, 30 on each side of the pause, and 13
  // more take it past its end.
  RunFrames(world, 13);
  EXPECT_EQ(audio.voices().size(), 1u) << "the one-shot ends after its own 1.2 s of play";

  // A paused game stops game time, not the music.
  const float running = music->time();
  world.time().SetTimeScale(0);
  RunFrames(world, 60);
  EXPECT_NEAR(music->time(), running + 1.0f, 1e-3f);
}

TEST(AudioClockTest, SourcePauseAndDisableAndInactiveObjects) {
  World world;
  AudioSource* source = MakeSource(world, Tone(10));
  source->Play();
  RunFrames(world, 30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  RunFrames(world, 30);
  // The thirty frames under the pause add nothing; the thirty after it bring the position to 1 s.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->UnPause();
  RunFrames(world, 30);
  EXPECT_NEAR(source->time(), 1.0f, 1e-3f);

  // Unlike a pause, disabling drops the position, so there is nothing to resume.
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source cannot play";

  source->SetEnabled(true);
  source->gameObject().SetActive(false);
  source->Play();
  RunFrames(world, 2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioSystem::Of(world).voices().empty());

  source->playOnAwake = true;
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying()) << "play on awake plays on every enable";
}

// Sources leaving and coming back between frames, or destroyed, are heard once each, in the order
// they were (last) brought in.
TEST(AudioClockTest, SourcesComingAndGoingAreHeardOnceInTheOrderTheyCameIn) {
  World world;
  const AssetRef<AudioClip> firstTone = Tone(10), secondTone = Tone(11);
  AudioSource* first = MakeSource(world, firstTone);
  AudioSource* second = MakeSource(world, secondTone);
  AudioSource* third = MakeSource(world, Tone(12));
  for (AudioSource* s : {first, second, third}) {
    s->loop = true;
    s->playOnAwake = true;
  }
  // They start as first, second, third. The first goes out and back: second, third, first. The
  // second does so twice and still counts once: third, first, second. Destroying the third leaves
  // first, second. Nothing calls Play here: playOnAwake was set after the sources were made, and
  // enabling them again starts them.
  first->SetEnabled(false);
  first->SetEnabled(true);  // back, behind the others
  second->SetEnabled(false);
  second->SetEnabled(true);
  second->SetEnabled(false);
  second->SetEnabled(true);
  world.Destroy(third->gameObject());
  RunFrames(world, 2);
  const std::vector<VoiceState>& voices = AudioSystem::Of(world).voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip.get(), firstTone.get()) << "the first came back first";
  EXPECT_EQ(voices[1].clip.get(), secondTone.get());
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
}

TEST(AudioClockTest, OneShotsPlayOverTheClipAndAtAPoint) {
  World world;
  AudioSystem& audio = AudioSystem::Of(world);
  AssetRef<AudioClip> music = Tone(10), blip = Tone(0.25f);
  AudioSource* source = MakeSource(world, music);
  source->Play();
  source->PlayOneShot(blip, 0.5f);
  audio.PlayClipAtPoint(blip, {3, 0, 0}, 0.8f);
  RunFrames(world, 1);
  EXPECT_TRUE(source->clip() == music) << "a one-shot leaves the clip alone";
  ASSERT_EQ(audio.voices().size(), 3u);
  // The voices stand in the order they were started: the clip, its one-shot at half volume, then
  // the sound placed at a point.
  EXPECT_FLOAT_EQ(audio.voices()[1].gain, 0.5f);
  EXPECT_TRUE(audio.voices()[2].spatial);

  RunFrames(world, 15);  // 0.25 s in all
  ASSERT_EQ(audio.voices().size(), 1u) << "both one-shots end by themselves";
  EXPECT_TRUE(audio.voices()[0].clip.get() == music.get());
  EXPECT_TRUE(source->isPlaying());

  source->PlayOneShot(blip);
  source->Stop();
  EXPECT_FALSE(source->isPlaying()) << "stop silences one-shots too";
}

// --- mixing on the loopback output ----------------------------------------------------------------

struct Loudness {
  // Root mean square of each output channel.
  double left = 0;
  double right = 0;
};

// Render writes interleaved stereo, left at even indexes and right at odd ones, so the buffer
// holds two floats per frame. It also moves the mix on, so two calls in a row hear successive
// stretches of a clip. `frames` is a divisor and must be above 0.
Loudness Measure(AudioSystem& audio, int frames) {
  std::vector<float> mix(2 * static_cast<size_t>(frames));
  audio.Render(mix.data(), frames);
  Loudness l;
  for (int i = 0; i < frames; ++i) {
    l.left += mix[2 * i] * mix[2 * i];
    l.right += mix[2 * i + 1] * mix[2 * i + 1];
  }
  l.left = std::sqrt(l.left / frames);
  l.right = std::sqrt(l.right / frames);
  return l;
}

// Gives each mixing test a world with a loopback output and a listener whose transform the test
// can turn. The output is chosen before any source exists; if that fails, the test body does not
// run.
class AudioMixTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AudioSystem::Of(world).UseLoopback(kRate, &error)) << error;
    GameObject* ear = world.CreateObject("Ear");
    ear->AddComponent<AudioListener>();
    listener = &ear->transform();
  }
  // A placed, looping tone at `position`, mixed for 0.1 s.
  Loudness Hear(Vector3 position, float spatialBlend = 1) {
    AudioSource* source = MakeSource(world, Tone(1));
    source->transform().SetPosition(position);
    source->spatialBlend = spatialBlend;
    source->loop = true;
    source->Play();
    // The frame lets the new source reach the mix, and the one at the end lets its removal take
    // effect. Looping tones left in the world would add up from one call to the next.
    RunFrames(world, 1);
    Loudness l = Measure(AudioSystem::Of(world), kRate / 10);
    world.Destroy(source->gameObject());
    RunFrames(world, 1);
    return l;
  }
  World world;
  Transform* listener = nullptr;
};

TEST_F(AudioMixTest, PanningFollowsTheListenersRight) {
  struct Case {
    const char* name;
    Vector3 source;
    float listenerTurn;  // degrees about up
    bool rightLouder;
  };
  for (const Case& c : {Case{"right of the listener", {4, 0, 0}, 0, true}, Case{"left", {-4, 0, 0}, 0, false},
                        Case{"right, listener turned round", {4, 0, 0}, 180, false},
                        Case{"ahead, listener turned left", {0, 0, 4}, -90, true}}) {
    SCOPED_TRACE(c.name);
    // Turned by 180 degrees, the listener has the source at x = 4 on its left. Turned by -90 it
    // faces along -x, which puts the source at z = 4 on its right.
    listener->SetRotation(math::Euler(0, c.listenerTurn, 0));
    const Loudness l = Hear(c.source);
    // A silent mix stops here, before the comparison below could blame the panning.
    ASSERT_GT(l.left + l.right, 0.01);
    if (c.rightLouder) {
      EXPECT_GT(l.right, 1.5 * l.left);
    } else {
      EXPECT_GT(l.left, 1.5 * l.right);
    }
  }
  // The loop leaves the listener turned by -90, so it is faced ahead again; with the source at its
  // side, only the zero blend can centre the sound.
  listener->SetRotation(math::kIdentity);
  const Loudness flat = Hear({4, 0, 0}, 0);
  EXPECT_NEAR(flat.left, flat.right, 1e-3 * flat.left) << "a 2D source is heard in the middle";
}

TEST_F(AudioMixTest, FartherIsQuieterAndMasterVolumeScales) {
  const Loudness near = Hear({0, 0, 2});
  const Loudness far = Hear({0, 0, 8});
  EXPECT_GT(near.left, 0.01);
  // Inverse distance from minDistance 1: 1/2 against 1/8.
  EXPECT_NEAR(near.left / far.left, 4.0, 0.2);
  EXPECT_NEAR(near.left, near.right, 1e-3) << "straight ahead is centred";

  AudioSystem::Of(world).SetMasterVolume(0.5f);
  const Loudness half = Hear({0, 0, 2});
  EXPECT_NEAR(half.left / near.left, 0.5, 0.02);
}

TEST_F(AudioMixTest, PitchTwoEndsAClipInHalfTheTime) {
  for (float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    AudioSource* source = MakeSource(world, Tone(0.5f));
    source->pitch = pitch;
    source->Play();
    RunFrames(world, 1);
    // One second holds the whole clip and the silence after it at either pitch. The sound should
    // end at 0.483 s for pitch 1 and at 0.233 s for pitch 2.
    std::vector<float> mix(2 * kRate);
    AudioSystem::Of(world).Render(mix.data(), kRate);
    int last = -1;
    for (int i = 0; i < kRate; ++i) {
      // Keeps the last loud frame, because a sine keeps passing through zero and the first quiet
      // frame would not mark the end.
      if (std::abs(mix[2 * i]) > 1e-3f) last = i;
    }
    // Played between frames, the clip started with the first frame's 1/60 s already behind it.
    EXPECT_NEAR(last / static_cast<double>(kRate), 0.5 / pitch - kDt, 0.003);
    world.Destroy(source->gameObject());
    RunFrames(world, 1);
  }
}

TEST_F(AudioMixTest, TheMixStartsAtThePositionTheSourceHolds) {
  // Half a second of silence, then half a second of tone.
  std::vector<float> samples = Tone(1, kRate)->samples();
  // The tone is made at the output rate, so the first kRate / 2 samples are exactly its first 0.5
  // s. Loud or quiet then tells which half the mix is reading.
  std::fill(samples.begin(), samples.begin() + kRate / 2, 0.0f);
  AssetRef<AudioClip> late(AudioClip::FromSamples("late", kRate, 1, std::move(samples)));
  AudioSystem& audio = AudioSystem::Of(world);
  AudioSource* source = MakeSource(world, late);
  source->Play();
  RunFrames(world, 1);
  EXPECT_LT(Measure(audio, kRate / 10).left, 1e-4);

  source->Pause();
  source->SetTime(0.5f);  // moved while paused: heard from there once it goes on
  RunFrames(world, 1);
  // The position is already in the loud half, so this silence comes from the pause alone.
  EXPECT_LT(Measure(audio, kRate / 10).left, 1e-4);
  source->UnPause();
  RunFrames(world, 1);
  EXPECT_GT(Measure(audio, kRate / 10).left, 0.1);

  source->Stop();
  // Play keeps a time set on a stopped source, so the mix starts in the loud half without passing
  // through the silent one.
  source->SetTime(0.5f);
  source->Play();
  RunFrames(world, 1);
  EXPECT_GT(Measure(audio, kRate / 10).left, 0.1);
}

TEST_F(AudioMixTest, MasterPauseRendersSilenceAndResumesWhereItWas) {
  AudioSystem& audio = AudioSystem::Of(world);
  AudioSource* source = MakeSource(world, Tone(0.3f));
  source->Play();
  RunFrames(world, 1);
  EXPECT_GT(Measure(audio, kRate / 10).left, 0.01);
  audio.SetMasterPaused(true);
  RunFrames(world, 1);
  // A whole second is over three times the clip's length: had the clip run on under the pause,
  // nothing would be left for the two readings that follow it.
  EXPECT_EQ(Measure(audio, kRate).left, 0.0);
  audio.SetMasterPaused(false);
  RunFrames(world, 1);
  EXPECT_GT(Measure(audio, kRate / 10).left, 0.01) << "0.2 s of the clip were left";
  EXPECT_GT(Measure(audio, kRate / 10).left, 0.01);
  EXPECT_LT(Measure(audio, kRate / 10).left, 1e-4) << "and then it is over";
}

// --- clips from recipes and files -----------------------------------------------------------------

TEST(AudioClipTest, ShippedRecipesLoadThroughTheContentLibrary) {
  RegisterAudioTypes(TypeRegistry::Global());
  std::vector<ContentError> errors;
  auto library = ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_TRUE(library);
  for (const char* name : {"ambient_music", "battle_music", "enemy_spawn", "pickup"}) {
    SCOPED_TRACE(name);
    auto clip = library->GetAsset<AudioClip>(name, errors);
    ASSERT_TRUE(clip);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(clip->problems().empty()) << clip->problems().front();
    EXPECT_GT(clip->length(), 0.1f);
  }
  for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
}

// A synthesised sound is kept and read back exactly on a later load; another build synthesises
// its own.
TEST(AudioClipTest, SynthesisedSoundsAreKeptAndReadBackTheSame) {
  RegisterAudioTypes(TypeRegistry::Global());
  testing_support::ScopedTempDir data("uc-kept-sounds-");
  // Opens a library of its own on each call, so the samples cannot come from an asset an earlier
  // call loaded.
  const auto load = [](const char* name) {
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(UC_CONTENT_DIR, errors);
    auto clip = library ? library->GetAsset<AudioClip>(name, errors) : nullptr;
    EXPECT_TRUE(clip && errors.empty());
    return clip ? clip->samples() : std::vector<float>{};
  };
  SetKeptResultsFolder({}, "");
  const std::vector<float> synthesised = load("pickup");
  ASSERT_FALSE(synthesised.empty());
  const std::filesystem::path sounds = data.path / "cache" / "sounds";
  SetKeptResultsFolder(data.path / "cache", "build A");
  EXPECT_EQ(load("pickup"), synthesised);
  // With an error_code, a folder that does not exist gives an empty list instead of an exception.
  // Directory order is unspecified, so files()[0] is used only while there is a single file.
  const auto files = [&sounds] {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sounds, ec)) found.push_back(entry.path());
    return found;
  };
  ASSERT_EQ(files().size(), 1u);
  const auto written = std::filesystem::last_write_time(files()[0]);
  EXPECT_EQ(load("pickup"), synthesised) << "read back as it was made";
  EXPECT_EQ(std::filesystem::last_write_time(files()[0]), written) << "read, not made and written again";
  SetKeptResultsFolder(data.path / "cache", "build B");
  EXPECT_EQ(load("pickup"), synthesised);
  EXPECT_EQ(files().size(), 2u) << "another build keeps its own";
  // The folder is a setting of the whole process, so it is cleared before the temporary folder
  // goes away.
  SetKeptResultsFolder({}, "");
}

// Counts rising zero crossings in [from, to) seconds, for the pitch of a tone.
double Frequency(const AudioClip& clip, double from, double to) {
  const auto& s = clip.samples();
  const size_t a = static_cast<size_t>(from * clip.sampleRate()), b = static_cast<size_t>(to * clip.sampleRate());
  int crossings = 0;
  // One crossing per cycle: 440 Hz over 0.4 s gives about 176, and 176 / 0.4 is 440. Silence never
  // goes below zero and counts none. The window must lie inside the clip and must not be empty.
  for (size_t i = a + 1; i < b; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / (to - from);
}

TEST(AudioClipTest, RecipeSynthesis) {
  AudioClip clip;
  struct Recipe {
    int sampleRate = 8000;
    float tempo = 120;
    std::vector<NoteTrack> tracks;
    std::vector<ToneLayer> layers;
  };
  // Fill the recipe through the declared fields, as content loading does.
  struct Setter : FieldVisitor {
    Recipe* recipe;
    // The value arrives as a bare pointer, so each cast has to match the type the clip declares
    // under that name. Fields not listed keep the clip's own defaults.
    void Visit(const char* name, const TypeDesc*, void* value, unsigned) override {
      if (!std::strcmp(name, "sampleRate")) *static_cast<int*>(value) = recipe->sampleRate;
      if (!std::strcmp(name, "tempo")) *static_cast<float*>(value) = recipe->tempo;
      if (!std::strcmp(name, "tracks")) *static_cast<std::vector<NoteTrack>*>(value) = recipe->tracks;
      if (!std::strcmp(name, "layers")) *static_cast<std::vector<ToneLayer>*>(value) = recipe->layers;
    }
  };
  Recipe recipe;
  NoteTrack melody;
  melody.wave = Waveform::Sine;
  melody.attack = melody.decay = 0;
  melody.notes = {"A4:1", "-:1", "A5:0.5"};  // 0.5 s of 440 Hz, 0.5 s rest, 0.25 s of 880 Hz
  recipe.tracks = {melody};
  ToneLayer sweep;
  sweep.wave = Waveform::Square;
  sweep.frequency = 100;
  sweep.frequencyEnd = 300;
  sweep.start = 1.5f;
  sweep.duration = 1;
  recipe.layers = {sweep};
  Setter setter;
  setter.recipe = &recipe;
  clip.Fields(setter);
  // The samples are made here from the fields just set, so this has to come after Fields.
  clip.OnEnable();
  ASSERT_TRUE(clip.problems().empty()) << clip.problems().front();
  // A beat is 0.5 s at tempo 120, so the notes end at 1.25 s. The sweep runs from 1.5 s to 2.5 s
  // and sets the length: 2.5 s at 8000 Hz is 20000 frames.
  EXPECT_EQ(clip.frameCount(), 20000);
  EXPECT_NEAR(Frequency(clip, 0.05, 0.45), 440, 10);
  EXPECT_NEAR(Frequency(clip, 0.55, 0.95), 0, 1);
  EXPECT_NEAR(Frequency(clip, 1.0, 1.25), 880, 20);
  // The sweep rises 200 Hz in its one second, and the middle of each window gives the expected
  // value: 100 + 200 * 0.1 = 120 at 1.6 s, and 280 at 2.4 s.
  EXPECT_NEAR(Frequency(clip, 1.5, 1.7), 120, 15) << "the sweep starts near its first frequency";
  EXPECT_NEAR(Frequency(clip, 2.3, 2.5), 280, 25) << "and ends near its last";
}

TEST(AudioClipTest, BadRecipesNameTheFieldAndLeaveTheClipEmpty) {
  // Starting point for every case: one default layer and one short track, of which `spoil` then
  // changes what the case is about.
  struct Recipe {
    std::vector<ToneLayer> layers{ToneLayer{}};
    NoteTrack track{.notes = {"C4:1"}};
    float tempo = 120;
  };
  struct Case {
    const char* field;
    void (*spoil)(Recipe&);
  };
  // A fault in one value is named down to its entry, while a fault of the whole list stops at the
  // list's name. So 300 notes of 64 beats, 9600 s at tempo 120, are blamed on "notes", and a lone
  // rest with no layers to sound beside it on "tracks".
  const Case cases[] = {
      {"layers[0].duration", [](Recipe& r) { r.layers[0].duration = -1; }},
      {"layers[0].frequency", [](Recipe& r) { r.layers[0].frequency = NAN; }},
      {"layers[0].volume", [](Recipe& r) { r.layers[0].volume = 3; }},
      {"tracks[0].notes[1]", [](Recipe& r) { r.track.notes = {"C4:1", "H4:1"}; }},
      {"tracks[0].notes[0]", [](Recipe& r) { r.track.notes = {"C4:0"}; }},
      {"tracks[0].notes", [](Recipe& r) { r.track.notes.assign(300, "C4:64"); }},
      {"tempo", [](Recipe& r) { r.tempo = 0; }},
      {"layers", [](Recipe& r) { r.layers.assign(AudioClip::kMaxLayers, ToneLayer{.duration = 100}); }},
      {"tracks", [](Recipe& r) {
         r.layers.clear();
         r.track.notes = {"-:1"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Recipe recipe;
    c.spoil(recipe);
    struct Setter : FieldVisitor {
      Recipe* recipe;
      void Visit(const char* name, const TypeDesc*, void* value, unsigned) override {
        if (!std::strcmp(name, "layers")) *static_cast<std::vector<ToneLayer>*>(value) = recipe->layers;
        if (!std::strcmp(name, "tracks")) *static_cast<std::vector<NoteTrack>*>(value) = {recipe->track};
        if (!std::strcmp(name, "tempo")) *static_cast<float*>(value) = recipe->tempo;
      }
    } setter;
    setter.recipe = &recipe;
    AudioClip clip;
    clip.SetAssetName("broken");
    clip.Fields(setter);
    clip.OnEnable();
    ASSERT_FALSE(clip.problems().empty());
    // rfind from position 0 succeeds only at the very start. The added ": " keeps
    // "tracks[0].notes" from matching a problem about "tracks[0].notes[1]".
    EXPECT_EQ(clip.problems().front().rfind(std::string(c.field) + ": ", 0), 0u) << clip.problems().front();
    EXPECT_EQ(clip.frameCount(), 0);
  }
}

// Builds the bytes of a WAV file around `data`. A claimedDataSize of 0 writes the true size;
// another value makes the data chunk's header disagree with what follows it.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, uint32_t rate, std::vector<uint8_t> data,
                         uint32_t claimedDataSize = 0) {
  std::vector<uint8_t> out;
  // WAV numbers are little-endian, so the lowest byte goes first.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // The RIFF size is left at 0, so the files accepted below also show that reading does not depend
  // on it.
  tag("RIFF"); u32(0); tag("WAVE");
  tag("LIST"); u32(3); out.insert(out.end(), {'a', 'b', 'c', 0});  // an odd chunk, padded
  tag("fmt "); u32(16); u16(format); u16(channels); u32(rate);
  u32(rate * channels * bits / 8); u16(static_cast<uint16_t>(channels * bits / 8)); u16(bits);
  tag("data"); u32(claimedDataSize ? claimedDataSize : static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(AudioClipTest, WavFiles) {
  std::string error;
  // Stereo 16-bit: left full negative, right half positive; the odd trailing byte is dropped.
  auto clip = ParseWav(Wav(1, 2, 16, 22050, {0x00, 0x80, 0x00, 0x40, 0x00, 0x80, 0x00, 0x40, 0x7}), "step", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frameCount(), 2);
  // The bytes 00 80 are -32768 and 00 40 are 16384; divided by 32768 they give -1 and 0.5. Nine
  // bytes at four to a frame make two frames, with one byte over.
  EXPECT_EQ(clip->samples(), (std::vector<float>{-1.0f, 0.5f, -1.0f, 0.5f}));

  float quarter = 0.25f;
  std::vector<uint8_t> word(4);
  std::memcpy(word.data(), &quarter, 4);
  clip = ParseWav(Wav(3, 1, 32, 8000, word), "float", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), std::vector<float>{0.25f});

  struct Bad {
    std::vector<uint8_t> bytes;
    const char* says;
  };
  // Each is wrong in one respect: the tag reads RIFX, the data chunk claims 4000 bytes where 2
  // follow, and the others carry an unread format, three channels or too low a rate.
  const Bad bad[] = {
      {{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
      {Wav(1, 1, 16, 22050, {0, 0}, 4000), "\"data\" chunk runs past the end"},
      {Wav(2, 1, 4, 22050, {0, 0}), "format 2 with 4-bit samples is not read"},
      {Wav(1, 3, 16, 22050, {0, 0, 0, 0, 0, 0}), "3 channels"},
      {Wav(1, 1, 16, 1000, {0, 0}), "sample rate 1000"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.says);
    // Cleared so that the message of the case before cannot satisfy this one's check.
    error.clear();
    EXPECT_FALSE(ParseWav(b.bytes, "bad", error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  EXPECT_FALSE(LoadWavFile("/nonexistent/x.wav", error));
  EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
