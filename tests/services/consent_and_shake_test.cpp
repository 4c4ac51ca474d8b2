/*
 * Checks two small services in a running world. The consent dialog is worked by clicking the
 * centres of its buttons, with links captured in a string stream, and must report its closing
 * once. The camera shake is run for a known number of frames while the angle between the camera
 * and its aim is measured.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "services/camera_shake.h"
#include "services/consent_dialog.h"
#include "services/web_links.h"

namespace {

using namespace engine;
constexpr int64_t kFrame = 16'666'667;
constexpr Vector2 kScreen{1920, 1080};

// A missing object is recorded with EXPECT, since gtest's ASSERT needs a void function. The point
// returned then lies off the screen, so the click that follows finds no button.
Vector2 CentreOf(World& world, const char* path) {
  GameObject* object = world.Find(path);
  EXPECT_NE(object, nullptr) << path;
  return object ? object->GetComponent<UIRect>()->ComputeScreenRect(kScreen).center() : Vector2{-1, -1};
}

TEST(ConsentDialog, ItsButtonsOpenBothLinksAndClosingReportsOnce) {
  World world;
  std::ostringstream printed;
  // Installed before any link is opened, because a world keeps the opener it already has.
  services::WebLinks::Install(world, std::make_unique<services::PrintedWebLinks>(printed));
  int closed = 0;
  services::ConsentDialog& dialog =
      services::ConsentDialog::Show(world, "https://example.org/privacy", "https://example.org/terms", [&] { ++closed; });
  // The second call must leave the first dialog's addresses and callback alone; the printed links
  // and the closed count below confirm it.
  EXPECT_EQ(&services::ConsentDialog::Show(world, "", "", nullptr), &dialog) << "one dialog at a time";

  ASSERT_NE(UIClick(world, CentreOf(world, "ConsentDialog/PrivacyPolicy"), kScreen), nullptr);
  ASSERT_NE(UIClick(world, CentreOf(world, "ConsentDialog/Terms"), kScreen), nullptr);
  EXPECT_EQ(printed.str(), "web link: https://example.org/privacy\nweb link: https://example.org/terms\n");
  EXPECT_EQ(UIClick(world, {5, 5}, kScreen), nullptr) << "the backdrop shields what lies behind";

  ASSERT_NE(UIClick(world, CentreOf(world, "ConsentDialog/Close"), kScreen), nullptr);
  // Closing again, by code after the click, must not call back twice. The reference is used before
  // the next frame, which removes the dialog.
  dialog.Close();
  EXPECT_EQ(closed, 1);
  world.RunFrame(kFrame);
  EXPECT_EQ(world.Find("ConsentDialog"), nullptr);
}

TEST(CameraShake, WobblesForItsDurationThenLeavesTheCameraWhereTheGamePutIt) {
  World world;
  GameObject* camera = world.CreateObject("Camera");
  const Quaternion aim = math::Euler(10, 30, 0);
  camera->transform().SetLocalRotation(aim);
  auto* shake = camera->AddComponent<services::CameraShake>();
  world.RunFrame(kFrame);

  shake->Shake(1, 10);
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    world.RunFrame(kFrame);
    // The widest angle is kept because a wobble also passes through the aim, where a single sample
    // could read almost zero.
    widest = std::max(widest, math::Angle(camera->transform().localRotation(), aim));
  }
  EXPECT_GT(widest, 0.5f) << "half a second into the shake the camera has moved";
  EXPECT_LT(widest, 4.0f) << "no more than the amplitude";
  // 61 frames in all, just over the one second asked for.
  for (int i = 0; i < 31; ++i) world.RunFrame(kFrame);
  EXPECT_FALSE(shake->shaking());
  EXPECT_LT(math::Angle(camera->transform().localRotation(), aim), 1e-3f) << "back exactly where it was aimed";

  // A camera the game aims anew every frame is shaken around its new aim, not twice over.
  const Quaternion turned = math::Euler(0, 90, 0);
  shake->Shake(0.5f, 10);
  for (int i = 0; i < 10; ++i) {
    camera->transform().SetLocalRotation(turned);
    world.RunFrame(kFrame);
  }
  EXPECT_LT(math::Angle(camera->transform().localRotation(), turned), 4.0f);
  // The game no longer sets the aim here, so the shake has to take its own last offset away. 40
  // frames are about 0.67 seconds, past the half second, so the next check also starts with no
  // shake running.
  for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);
  EXPECT_LT(math::Angle(camera->transform().localRotation(), turned), 1e-3f);

  shake->Shake(0, 10);
  shake->Shake(1, -1);
  EXPECT_FALSE(shake->shaking()) << "no shake without a duration and a speed";
}

}  // namespace
