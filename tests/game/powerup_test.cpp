/*
 * Runs the power-up screen and the row of held runes frame by frame in a small scene built in
 * code. The PowerupWorld constructor registers Build as the scene, loads it, and then fetches the
 * manager, which exists only from that point. Tests start a power-up with PickUp, which sets the
 * kind on the manager before restarting the screen, then advance a fixed number of frames and read
 * the bar, overlay, skull, pain texture or icons. The manager holds the current kind and the rune
 * flags, which the screen and the row follow as frames pass.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/player/pain_display.h"
#include "framework/player/player_controller.h"
#include "framework/player_fixture.h"
#include "game/flow/game_manager.h"
#include "game/flow/held_runes.h"
#include "game/flow/player_singleton.h"
#include "game/flow/powerup_screen.h"

namespace {

using namespace engine;
using fwtest::kFrame;
using game::PowerUpTypes;

// A floor built in code: the game manager (power-ups last 1 s here), the player with its pain
// display, the power-up screen with its bar and skull, and a row of rune icons.
class PowerupWorld {
public:
  // The scene is loaded in the body and not in the initialiser list, because Build uses members
  // declared after world, such as the textures, which must be constructed first.
  PowerupWorld() : world(Options(scenes)) {
    // The stored function keeps this pointer, so the object must stay where it was constructed.
    scenes.scenes["Start"] = [this](World& w) { Build(w); };
    world.LoadSceneNow("Start");
    manager = game::GameManager::instance();
    manager->powerupTime = 1;
    Frames(2);
  }
  // Static because it is called while the object is still being constructed. The fixed seed keeps
  // random values the same from run to run.
  static WorldOptions Options(engine::testing::CodeScenes& scenes) {
    WorldOptions options;
    options.seed = 4;
    options.scenes = &scenes;
    options.project.layers[fwtest::kPlayerLayer] = "Player";
    return options;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  // What the power-up pickup does.
  void PickUp(PowerUpTypes kind) {
    manager->SetCurrentPowerup(kind);
    screen->InitializeScreen();
  }
  fw::PainDisplay* pain() const { return fw::LocalPlayer::Of(world)->camera()->GetComponent<fw::PainDisplay>(); }

  // Must stay declared before world: the options passed to world's constructor point to it, and
  // reverse destruction order keeps it alive until world is gone.
  engine::testing::CodeScenes scenes;
  World world;
  game::GameManager* manager = nullptr;
  Ref<game::PowerupScreen> screen;
  Ref<Slider> bar;
  Ref<Image> overlay, skull;
  Ref<GameObject> countdown;
  std::shared_ptr<Texture> painTexture = std::make_shared<Texture>();
  std::shared_ptr<Texture> green = std::make_shared<Texture>(), yellow = std::make_shared<Texture>(),
                           purple = std::make_shared<Texture>();
  Ref<GameObject> runeIcons[10];

private:
  void Build(World& w) {
    GameObject* managerObject = w.CreateObject("GameManager");
    managerObject->AddComponent<AudioSource>()->playOnAwake = false;
    // The manager gets the same texture as the player's pain display, so a test can recognise it
    // when the flash is restored.
    managerObject->AddComponent<game::GameManager>()->painTexture = AssetRef<Texture>(painTexture);

    GameObject* root = w.CreateObject("Player");
    root->SetTag("Player");
    root->SetLayer(fwtest::kPlayerLayer);
    root->AddComponent<fw::LocalPlayer>();
    root->AddComponent<CapsuleCollider>();
    // Build makes no ground for the player to stand on, so gravity is switched off to keep the
    // body from falling.
    root->AddComponent<fw::PlayerController>()->gravityModifier = 0;
    root->AddComponent<fw::PlayerDamageHandler>();
    root->AddComponent<game::PlayerSingleton>();
    GameObject* eye = w.CreateObject("Eye", &root->transform());
    eye->AddComponent<fw::FirstPersonCamera>();
    eye->AddComponent<fw::PainDisplay>()->texture = AssetRef<Texture>(painTexture);

    GameObject* object = w.CreateObject("PowerupScreen");
    overlay = object->AddComponent<Image>();
    auto* s = object->AddComponent<game::PowerupScreen>();
    // The three tints have an alpha of 0.5, outside the flicker range of 0.1 to 0.3 set below.
    // That lets a test tell an untouched tint from one that has flickered.
    s->invlunerabilityColor = Color(0, 1, 0, 0.5f);
    s->doubleSpeedColor = Color(1, 1, 0, 0.5f);
    s->instakillColor = Color(0.5f, 0, 1, 0.5f);
    s->greenSkull = AssetRef<Texture>(green);
    s->yellowSkull = AssetRef<Texture>(yellow);
    s->purpleSkull = AssetRef<Texture>(purple);
    s->powerupScreen = overlay.get();
    s->minTransparancy = 0.1f;
    s->maxTransparancy = 0.3f;
    s->frequency = 0.1f;
    // Parent of both the bar and the skull, so switching this one object off hides the two
    // together.
    countdown = w.CreateObject("Countdown", &object->transform());
    bar = w.CreateObject("Bar", &countdown->transform())->AddComponent<Slider>();
    skull = w.CreateObject("Skull", &countdown->transform())->AddComponent<Image>();
    s->powerupSlider = bar.get();
    s->skullImage = skull.get();
    screen = s;

    GameObject* row = w.CreateObject("HeldRunes");
    auto* held = row->AddComponent<game::HeldRunes>();
    for (int i = 0; i < 10; ++i) {
      GameObject* icon = w.CreateObject("Icon", &row->transform());
      icon->AddComponent<UIRect>();
      // The position in this list is the rune's numeric value, so icons have to be added in that
      // order.
      held->runeIcons.emplace_back(icon);
      runeIcons[i] = icon;
    }
  }
};

TEST(PowerupScreen, EndsStrictlyAfterItsTimeWithTheBarRunningFromOneToNearZero) {
  PowerupWorld run;
  // Frames of 1/64 s add up exactly, so the timer meets the power-up's time exactly on a frame.
  constexpr int64_t kExactFrame = 15'625'000;
  // 0.25 s is 16 frames of 1/64 s. The first update sees the timer at 0, so update n sees (n -
  // 1)/64.
  run.manager->powerupTime = 0.25f;
  ASSERT_FALSE(run.screen->gameObject().activeSelf()) << "hidden when the scene loads";
  run.PickUp(PowerUpTypes::Speed);
  ASSERT_TRUE(run.screen->gameObject().activeSelf()) << "the pickup shows the screen";
  EXPECT_TRUE(run.countdown->activeSelf());
  run.world.RunFrame(kExactFrame);
  EXPECT_FLOAT_EQ(run.bar->value(), 1) << "the first frame shows a full bar";
  float lowest = 1;
  int frames = 1;
  // The limit of 100 keeps the test from hanging if the power-up does not end; the frame count
  // check then fails. The bar is sampled before each new frame, so the last sample is from the
  // frame before the end.
  while (run.manager->currentPowerup() != PowerUpTypes::None && frames < 100) {
    lowest = std::min(lowest, run.bar->value());
    run.world.RunFrame(kExactFrame);
    ++frames;
  }
  // The 17th frame's update finds the timer at exactly 0.25, which is not past it; the 18th ends it.
  EXPECT_EQ(frames, 18) << "the test is strictly greater, so the power-up lasts a little over its time";
  EXPECT_FLOAT_EQ(lowest, 0) << "the bar runs down to 0 on the frame the time is up";
  EXPECT_GE(run.bar->value(), 0) << "and never below it";
  EXPECT_FALSE(run.screen->gameObject().activeSelf()) << "the screen hides itself when time runs out";
  EXPECT_FALSE(run.countdown->activeSelf()) << "and the bar with it";
}

TEST(PowerupScreen, TakesTheTintAndSkullOfTheKindAndFlickersWithinItsBounds) {
  struct Row {
    PowerUpTypes kind;
    Color tint;
    std::shared_ptr<Texture> PowerupWorld::*skull;
  };
  const Row table[] = {{PowerUpTypes::Speed, Color(1, 1, 0, 0.5f), &PowerupWorld::yellow},
                       {PowerUpTypes::Damage, Color(0.5f, 0, 1, 0.5f), &PowerupWorld::purple},
                       {PowerUpTypes::Invulnerability, Color(0, 1, 0, 0.5f), &PowerupWorld::green}};
  for (const Row& row : table) {
    SCOPED_TRACE(engine::EnumName(row.kind));
    PowerupWorld run;
    run.PickUp(row.kind);
    // The row stores a pointer to member because each run creates its own textures; it is resolved
    // against the current run.
    EXPECT_EQ(run.skull->picture.asset(), (run.*row.skull)) << "the kind's skull";
    EXPECT_FLOAT_EQ(run.overlay->color.g, row.tint.g);
    // The first flicker comes once `frequency` (0.1 s, 6 frames) has passed.
    run.Frames(6);
    EXPECT_FLOAT_EQ(run.overlay->color.a, 0.5f) << "the tint as authored until the first flicker";
    std::set<float> alphas;
    for (int i = 0; i < 40; ++i) {
      run.Frames(1);
      // Red differs between all three kinds (1, 0.5 and 0), while green is 1 for both Speed and
      // Invulnerability, so this check tells those two apart.
      EXPECT_FLOAT_EQ(run.overlay->color.r, row.tint.r) << "the flicker keeps the tint's colour";
      EXPECT_GE(run.overlay->color.a, 0.1f);
      EXPECT_LE(run.overlay->color.a, 0.3f);
      alphas.insert(run.overlay->color.a);
    }
    // 40 frames are about 0.67 s, enough for roughly six changes at 0.1 s each. The set drops
    // repeated values, so its size counts distinct alphas, and the range allows for where the
    // first and last change fall.
    EXPECT_GE(alphas.size(), 5u) << "a new alpha every 0.1 s";
    EXPECT_LE(alphas.size(), 7u) << "and not every frame";
  }
}

TEST(PowerupScreen, ASecondPickupReplacesTheKindAndRestartsTheTimer) {
  PowerupWorld run;
  run.PickUp(PowerUpTypes::Speed);
  // 45 frames are 0.75 s of the 1 s limit. A timer that was not restarted would run out 15 frames
  // into the second power-up; restarted, it stands at 0.75 s after the next 45 and passes 1 s
  // within the last 20.
  run.Frames(45);
  run.PickUp(PowerUpTypes::Damage);
  EXPECT_FLOAT_EQ(run.screen->timer(), 0);
  run.Frames(45);
  EXPECT_EQ(run.manager->currentPowerup(), PowerUpTypes::Damage) << "90 frames after the first, the second still runs";
  EXPECT_EQ(run.skull->picture.asset(), run.purple);
  run.Frames(20);
  EXPECT_EQ(run.manager->currentPowerup(), PowerUpTypes::None);
}

TEST(PowerupScreen, EndingInvulnerabilityGivesThePainFlashBack) {
  PowerupWorld run;
  run.PickUp(PowerUpTypes::Invulnerability);
  EXPECT_FALSE(run.pain()->texture) << "no damage flash while invulnerable";
  // 70 frames are about 1.17 s, past the 1 s the constructor sets.
  run.Frames(70);
  ASSERT_EQ(run.manager->currentPowerup(), PowerUpTypes::None);
  EXPECT_EQ(run.pain()->texture.asset(), run.painTexture) << "the flash comes back when it ends";

  // Another kind leaves the display alone, even one set while the flash is away.
  run.pain()->SetTexture({});
  run.PickUp(PowerUpTypes::Speed);
  run.Frames(70);
  EXPECT_FALSE(run.pain()->texture);
}

TEST(HeldRunes, ShowsOneIconPerHeldRunePackedFromTheLeft) {
  PowerupWorld run;
  run.Frames(1);
  for (const auto& icon : run.runeIcons) EXPECT_FALSE(icon->activeSelf()) << "no rune held, no icon";
  // Set before the speed rune, yet its icon is expected second: places follow the list order and
  // not the order in which the flags were set.
  run.manager->hasMoreAmmoRune = true;     // RuneType 9
  run.manager->hasPlusSpeedRune = true;    // RuneType 1
  run.Frames(1);
  EXPECT_TRUE(run.runeIcons[1]->activeSelf());
  EXPECT_TRUE(run.runeIcons[9]->activeSelf());
  EXPECT_FALSE(run.runeIcons[0]->activeSelf());
  EXPECT_FLOAT_EQ(run.runeIcons[1]->GetComponent<UIRect>()->anchoredPosition.x, 0);
  // The offset counts shown icons and not list positions. Spacing by index would put this icon at
  // 540 and icon 1 at 60.
  EXPECT_FLOAT_EQ(run.runeIcons[9]->GetComponent<UIRect>()->anchoredPosition.x, 60) << "the next shown icon, one step on";
  run.manager->DeactivateAllRunes();
  // The icons catch up with the flags when a frame runs, so one is needed between clearing the
  // runes and looking at the row.
  run.Frames(1);
  EXPECT_FALSE(run.runeIcons[9]->activeSelf()) << "a death without the one-up rune clears the row";
}

}  // namespace
