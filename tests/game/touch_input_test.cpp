// The touch bridge on the shipped player and rig: each named control reaches its activity, auto-fire
// follows the aim ray one frame behind, grenade weapons keep the fire button, an empty weapon is
// changed once, and the on-screen controls show only when they can act.

#include <functional>

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/player/climbable.h"
#include "rig/finger_input.h"
#include "framework/weapons/weapon.h"
#include "game/player/message_board.h"
#include "game/player/touch_input_bridge.h"
#include "arsenal_fixture.h"

namespace {

using namespace gametest;
using W = game::WeaponTypes;

// Press and Release run one frame after touching the rig, so the player's state can be checked as
// soon as they return. A test that needs a press and a release before the same frame calls the rig
// directly.
class TouchInputTest : public RangeTest {
protected:
  // The order matters: with Pistol second, the next weapon is Shotgun01 and the previous one
  // LaserPistol, and the empty-weapon test walks the same five in turn.
  void SetUp() override { Open({W::LaserPistol, W::Pistol, W::Shotgun01, W::Revolver, W::Machinegun}); }
  void Press(const char* button) {
    Rig().PressButton(button);
    game.Frames(1);
  }
  void Release(const char* button) {
    Rig().ReleaseButton(button);
    game.Frames(1);
  }
  // A manager without a fire button counts as one whose button is not shown.
  bool FireButtonShown() { return GameWorld::Manager().fireButton && GameWorld::Manager().fireButton->activeSelf(); }
  Color Crosshair() { return GameWorld::Manager().crosshair->color; }
};

TEST_F(TouchInputTest, HeldButtonsRunTheirActivityWhileHeld) {
  Hold("Pistol");
  struct Case {
    const char* button;
    // A pointer to member lets one loop check a different activity of the same player for each
    // row.
    fw::Activity fw::LocalPlayer::*activity;
  };
  const Case cases[] = {{"Run", &fw::LocalPlayer::run},       {"Jump", &fw::LocalPlayer::jump},
                        {"Crouch", &fw::LocalPlayer::crouch}, {"Zoom", &fw::LocalPlayer::zoom},
                        {"Attack", &fw::LocalPlayer::attack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    game.Seconds(1);  // on the ground again after a jump
    Press(c.button);
    EXPECT_TRUE((player->*c.activity).active()) << "held";
    // Two more frames without a new press tell a held button from one that acts only on the frame
    // it went down.
    game.Frames(2);
    EXPECT_TRUE((player->*c.activity).active()) << "still held";
    Release(c.button);
    EXPECT_FALSE((player->*c.activity).active()) << "released";
  }
}

TEST_F(TouchInputTest, PressedButtonsActOnceAndTheAxesMoveAndClimb) {
  Hold("Pistol");
  // Both calls land before the next frame, so the finger is already off the button when the game
  // first runs; the action must still happen.
  auto tap = [&](const char* button) {
    Rig().PressButton(button);
    Rig().ReleaseButton(button);
    game.Frames(1);
  };
  struct Case {
    const char* button;
    std::function<void()> prepare;
    std::function<bool()> acted;
  };
  const Case cases[] = {
      {"SetNextWeapon", [] {}, [&] { return player->currentWeaponName() == "Shotgun01"; }},
      {"SetPrevWeapon", [] {}, [&] { return player->currentWeaponName() == "LaserPistol"; }},
      {"ClearWeapon", [] {}, [&] { return player->currentWeaponIndex() == 0; }},
      {"Reload",
       [&] {
         Hold("Pistol");
         // The bank is cut to 5 and 20 rounds are offered, so the reload has something to draw on
         // whatever the weapon held before.
         player->inventory()->GetUnitBank("Pistol")->count = 5;
         std::vector<ContentError> errors;
         player->inventory()->TryGiveUnits(Content().GetAsset<fw::ItemType>("PistolRounds", errors), 20);
       },
       [&] { return player->reload.active(); }},
      {"Pause", [] {}, [&] { return player->paused(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The row before may have changed or cleared the weapon, and next and previous are judged from
    // the Pistol.
    Hold("Pistol");
    c.prepare();
    tap(c.button);
    EXPECT_TRUE(c.acted());
  }
  // The table's last row left the game paused, so Pause must stay last there for this tap to be
  // the one that resumes.
  tap("Pause");
  game.Frames(1);  // the first tap's release takes a frame of its own
  EXPECT_FALSE(player->paused()) << "a second press flips the pause back";
  game.Seconds(0.2f);  // a resumed game takes input again a moment later

  // Two different values show that the axes are not swapped. Together they are longer than 1
  // (about 1.12), so the exact results below also show that the pair is not scaled down to unit
  // length.
  Rig().SetAxis("Horizontal", 0.5f);
  Rig().SetAxis("Vertical", -1);
  game.Frames(1);
  EXPECT_FLOAT_EQ(player->moveInput.x, 0.5f);
  EXPECT_FLOAT_EQ(player->moveInput.y, -1);
  EXPECT_FLOAT_EQ(player->climbInput, -1) << "the climb input is the raw vertical axis";
}

TEST_F(TouchInputTest, AutoFireShootsWhatTheCrosshairCoversFromTheNextFrame) {
  struct Case {
    const char* what;
    bool autoFire;
    const char* weapon;
    bool enemy;
    bool buttonShown;
    bool red;
    bool fires;
  };
  // Firing takes all three: auto-fire on, an enemy ahead and a weapon other than the two grenade
  // ones. The red crosshair follows the enemy alone, and the button is hidden only where auto-fire
  // meets a weapon that is not a grenade one.
  const Case cases[] = {
      {"auto-fire on an enemy", true, "Machinegun", true, false, true, true},
      {"auto-fire at nothing", true, "Machinegun", false, false, false, false},
      {"the fire button's scheme on an enemy", false, "Machinegun", true, true, true, false},
      {"the fire button's scheme at nothing", false, "Machinegun", false, true, false, false},
      {"the launcher under auto-fire", true, "GrenadeLauncher", true, true, true, false},
      {"the thrower under auto-fire", true, "GrenadeThrower", true, true, true, false},
  };
  // The loadout from SetUp has neither grenade weapon, and two rows need them.
  OpenWithEveryWeapon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld::Manager().autoFireEnabled = c.autoFire;
    Hold(c.weapon);
    GameObject* enemy = c.enemy ? &EnemyAhead(8)->gameObject() : nullptr;
    // Read once the weapon is in hand, so a shot in the very next frame would show as a lower
    // count.
    const int before = Loaded(c.weapon);
    game.Frames(1);  // the aim ray sees the enemy at the end of this frame...
    EXPECT_EQ(FireButtonShown(), c.buttonShown);
    EXPECT_EQ(Crosshair() == Color(1, 0, 0, 1), c.red);
    // With the line above this allows just two colours, plain red or plain white; a blend fails
    // one of the two checks.
    EXPECT_EQ(Crosshair() == Color(1, 1, 1, 1), !c.red);
    EXPECT_EQ(Loaded(c.weapon), before) << "...and nothing is fired in the frame the ray looked";
    game.Frames(1);
    EXPECT_EQ(player->attack.active(), c.fires);
    EXPECT_EQ(Loaded(c.weapon) < before, c.fires);
    // With the enemy gone the ray has nothing to find, which stands for turning away. It also
    // clears the range for the next row.
    if (enemy) game.world.Destroy(*enemy);
    game.Frames(1);
    EXPECT_FALSE(player->attack.active()) << "turning away stops the attack at the end of the frame";
    EXPECT_EQ(Crosshair(), Color(1, 1, 1, 1));
  }
}

TEST_F(TouchInputTest, TheAimRayNeverStopsAGrenadeWeaponsAttack) {
  OpenWithEveryWeapon();
  // Auto-fire on and no enemy ahead is the state that ends the Machinegun's attack in the test
  // above; here the press must outlast it.
  GameWorld::Manager().autoFireEnabled = true;
  Hold("GrenadeLauncher");
  Rig().PressButton("Attack");
  game.Frames(3);
  EXPECT_TRUE(player->attack.active()) << "the fire button holds the attack with nothing under the crosshair";
  // An attack that is active but shoots nothing would pass the check above and fail this one.
  EXPECT_LT(Loaded("GrenadeLauncher"), 6);
  Rig().ReleaseButton("Attack");
}

TEST_F(TouchInputTest, FiringAnEmptyWeaponChangesItOnceFromEverySlot) {
  const char* loadout[] = {"LaserPistol", "Pistol", "Shotgun01", "Revolver", "Machinegun"};
  game::GameManager& manager = GameWorld::Manager();
  game::MessageBoard& board = *manager.messageBoard;
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(loadout[slot]);
    Hold(loadout[slot]);
    player->inventory()->GetUnitBank(loadout[slot])->count = 0;
    // Cleared so that the message found after the first frame comes from this slot's shot and not
    // from the round before.
    board.SetMessageToShow("");
    // Both objects are looked up while still shown, since Find passes over hidden ones and the
    // change hides them. The flash may be missing; the marker may not.
    GameObject* flash = game.world.Find(std::string(loadout[slot]) + "MuzzleFlash");
    GameObject* marker = game.world.Find(std::string(loadout[slot]) + "Transform");
    ASSERT_NE(marker, nullptr);
    Rig().PressButton("Attack");
    int changes = 0;
    bool wasChanging = false;
    for (int frame = 0; frame < 54; ++frame) {  // 0.9 seconds of holding Attack
      game.Frames(1);
      // Counts rising edges: a flag that stays set adds nothing, while one that drops and comes
      // back would give 2.
      if (manager.isChangingWeaponOutOfAmmo && !wasChanging) ++changes;
      wasChanging = manager.isChangingWeaponOutOfAmmo;
      if (frame == 0) {
        EXPECT_EQ(board.messageToShow(), "OUT OF AMMO");
      }
      // Frame 20 is the 21st, about 0.35 seconds in, so the old weapon must still be up.
      if (frame == 20) {
        EXPECT_EQ(player->currentWeaponName(), loadout[slot]) << "the change waits half a second";
      }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(manager.isChangingWeaponOutOfAmmo) << "the attack input waits for the whole second";
    EXPECT_FALSE(player->attack.active());
    EXPECT_FALSE(marker->activeSelf()) << "the weapon's Transform object was hidden before the change";
    if (flash) {
      EXPECT_FALSE(flash->activeSelf());
    }
    // The modulo wraps the last slot: after Machinegun at slot 4, (4 + 1) % 5 gives 0,
    // LaserPistol.
    EXPECT_EQ(player->currentWeaponName(), loadout[(slot + 1) % 5]) << "the next weapon in inventory order comes up";
    // 0.9 and 0.2 make 1.1 seconds since the press, just past the one-second wait, with Attack
    // held throughout.
    game.Seconds(0.2f);
    EXPECT_FALSE(manager.isChangingWeaponOutOfAmmo);
    EXPECT_TRUE(player->attack.active()) << "one second after the shot the held Attack fires the new weapon";
    Rig().ReleaseButton("Attack");
    game.Frames(1);
    // Marker and rounds are put back for later rounds: LaserPistol, emptied in the first, is the
    // weapon that comes up and must fire in the last.
    marker->SetActive(true);
    player->inventory()->GetUnitBank(loadout[slot])->count = 5;
  }
}

TEST_F(TouchInputTest, OnScreenControlsShowOnlyWhatThePlayerCanDo) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool attack, zoom, reload, run, interact;
  };
  // A ladder just in front: the player can use it, and using it starts the climb.
  GameObject* ladder = game.world.CreateObject("Ladder");
  ladder->transform().SetPosition(player->position() + player->camera()->forward() * 0.9f + Vector3(0, 1, 0));
  ladder->AddComponent<BoxCollider>()->size = {1, 4, 0.2f};
  ladder->AddComponent<fw::Climbable>();
  // Hidden for the first three rows, which expect Interact to be off.
  ladder->SetActive(false);
  // The rows build on one another and must keep their order: the climbing row presses Interact at
  // the ladder shown by the row before it.
  const Case cases[] = {
      {"a weapon with rounds", [&] { Hold("Pistol"); }, true, true, true, true, false},
      {"no weapon in hand",
       [&] {
         Rig().PressButton("ClearWeapon");
         Rig().ReleaseButton("ClearWeapon");
         game.Seconds(0.4f);
       },
       false, false, false, true, false},
      {"a weapon without a bank of rounds",
       [&] {
         Hold("Pistol");
         // A new type object replaces the bank's own, so the type it pointed to is left unaltered.
         // It keeps the asset name Pistol; with a capacity of 0, zoom and reload go off while
         // attack stays on.
         auto empty = std::make_shared<fw::UnitBankType>();
         empty->SetAssetName("Pistol");
         empty->capacity = 0;
         player->inventory()->GetUnitBank("Pistol")->itemType = AssetRef<fw::ItemType>(std::shared_ptr<fw::ItemType>(empty));
       },
       true, false, false, true, false},
      {"a ladder in reach",
       [&] {
         Hold("Shotgun01");
         ladder->SetActive(true);
       },
       true, true, true, true, true},
      {"climbing",
       [&] {
         Rig().PressButton("Interact");
         Rig().ReleaseButton("Interact");
         game.Frames(1);
         // A failed ASSERT returns from this lambda only, so the switch checks in the loop still
         // run.
         ASSERT_TRUE(player->climb.active()) << "pressing Interact at the ladder climbs it";
       },
       true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    game.Frames(1);
    EXPECT_EQ(Rig().GetSwitch("Attack"), c.attack);
    EXPECT_EQ(Rig().GetSwitch("Zoom"), c.zoom);
    EXPECT_EQ(Rig().GetSwitch("Reload"), c.reload);
    EXPECT_EQ(Rig().GetSwitch("Run"), c.run);
    EXPECT_EQ(Rig().GetSwitch("Interact"), c.interact);
    // These two hold in every row, climbing and empty-handed included, so they have no column.
    EXPECT_TRUE(Rig().GetSwitch("WeaponSelect"));
    EXPECT_TRUE(Rig().GetSwitch("Gameplay"));
  }
  player->SetPaused(true);
  game.Frames(1);
  EXPECT_FALSE(Rig().GetSwitch("Gameplay")) << "paused";
}

TEST_F(TouchInputTest, LookIsWorkedOutOncePerFrameWithSensitivityAndInversion) {
  auto* input = player->GetComponent<game::TouchInputBridge>();
  EXPECT_FALSE(input->mouseCursorBlocksMouseLook) << "cleared on the first frame: the cursor is never locked";
  input->mouseLookSensitivity = {2, 3};
  Rig().SetAxis("Mouse X", 1.5f);
  Rig().SetAxis("Mouse Y", 1);
  game.Frames(1);
  const Vector2 first = input->GetMouseLook();
  // 1.5 times the x sensitivity of 2 is 3. For y, 1 times 3 is 3, with its sign flipped while
  // inversion is off.
  EXPECT_FLOAT_EQ(first.x, 3);
  EXPECT_FLOAT_EQ(first.y, -3) << "pushing up looks up";
  // The axis moves with no frame in between, so a look worked out afresh would give -8 for x
  // instead of 3.
  Rig().SetAxis("Mouse X", -4);
  EXPECT_EQ(input->GetMouseLook(), first) << "a second call in the frame answers from the cache";
  // Inversion touches y alone: x is -4 times 2, or -8, and y turns from -3 to 3.
  input->mouseLookInvert = true;
  game.Frames(1);
  EXPECT_FLOAT_EQ(input->GetMouseLook().x, -8);
  EXPECT_FLOAT_EQ(input->GetMouseLook().y, 3);
  // The axes keep their values, so the zero look can come only from the stopped time.
  game.world.time().SetTimeScale(0);
  game.Frames(1);
  EXPECT_EQ(input->GetMouseLook(), Vector2(0, 0)) << "a stopped game looks nowhere";
}

// The rig as laid out for a phone held sideways: every control answers a thumb at its centre, on
// screens of three shapes, and the joystick sits bottom left, the fire button bottom right and the
// weapon select between them at the bottom centre, clear of the middle of the view.
TEST_F(TouchInputTest, EveryOnScreenControlAnswersAThumbWhereItIsDrawn) {
  struct Case {
    const char* control;
    const char* button;  // the rig button it holds; none for the joystick
    // y counts from the bottom of the screen, so 0 to 0.45 is its lower part.
    float minX, maxX, minY, maxY;  // where on the screen its centre lies, as fractions
  };
  const Case cases[] = {
      {"Joystick", nullptr, 0, 0.3f, 0, 0.45f},       {"Button-Fire", "Attack", 0.7f, 1, 0, 0.45f},
      {"Button-Zoom", "Zoom", 0.55f, 1, 0, 0.45f},     {"Button-Reload", "Reload", 0.55f, 1, 0, 0.6f},
      {"Button-Jump", "Jump", 0.55f, 1, 0, 0.6f},      {"Button-Crouch", "Crouch", 0.5f, 1, 0, 0.45f},
      {"Button-Run", "Run", 0, 0.45f, 0, 0.45f},       {"Button-PrevWeapon", "SetPrevWeapon", 0.3f, 0.5f, 0, 0.2f},
      {"Button-NextWeapon", "SetNextWeapon", 0.5f, 0.7f, 0, 0.2f},
      {"WeaponSwitcher", "WeaponSelect", 0.4f, 0.6f, 0, 0.2f},
      {"Button-ClearWeapon", "ClearWeapon", 0.5f, 0.7f, 0, 0.3f},
  };
  Hold("Pistol");
  // The shapes are 16:9, 20:9 and 4:3, so a control that fits only a wide screen fails on the
  // last.
  for (Vector2 screen : {Vector2(1280, 720), Vector2(2400, 1080), Vector2(1024, 768)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.control) + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      GameObject* control = game.world.Find(c.control);
      ASSERT_NE(control, nullptr);
      // The rectangle is worked out for the size passed in, so one loaded rig serves for all three
      // screens. The finger calls below must get the same size.
      const ScreenRect rect = control->GetComponent<UIRect>()->ComputeScreenRect(screen);
      const Vector2 centre = rect.center();
      EXPECT_GE(centre.x / screen.x, c.minX);
      EXPECT_LE(centre.x / screen.x, c.maxX);
      EXPECT_GE(centre.y / screen.y, c.minY);
      EXPECT_LE(centre.y / screen.y, c.maxY);
      // The fractions above place the centre; these four keep the whole rectangle on the screen.
      EXPECT_GE(rect.min.x, 0);
      EXPECT_GE(rect.min.y, 0);
      EXPECT_LE(rect.max().x, screen.x) << "on the screen";
      EXPECT_LE(rect.max().y, screen.y);
      ASSERT_TRUE(rig::FingerDown(game.world, 1, centre, screen)) << "a thumb on it is taken by it";
      if (c.button) {
        game.Frames(1);
        EXPECT_TRUE(Rig().GetButton(c.button));
      } else {
        // A drag of 0.4 of the width goes most of the way from the centre to the right edge and
        // must read as more than half.
        rig::FingerMoved(game.world, 1, centre + Vector2(rect.size.x * 0.4f, 0), screen);
        EXPECT_GT(Rig().GetAxis("Horizontal"), 0.5f) << "pushed right";
      }
      // The same finger id serves for every control, so it has to be lifted before the next one is
      // tried.
      rig::FingerUp(game.world, 1, centre, screen);
      game.Frames(1);
      if (c.button) {
        EXPECT_FALSE(Rig().GetButton(c.button));
      }
      // Whatever the press started is put back: the game at rest, the menu closed, a weapon in hand.
      player->SetPaused(false);
      // Find gives null for a menu already hidden, so only an open one is closed.
      if (GameObject* menu = game.world.Find("WeaponMenu")) menu->SetActive(false);
      game.Seconds(0.5f);
      // The next, previous and clear buttons can change the weapon; each control is tried with the
      // Pistol in hand.
      if (player->currentWeaponName() != "Pistol") Hold("Pistol");
    }
  }
}

}  // namespace
