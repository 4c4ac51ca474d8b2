#include "game/menus/pause.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/menus/my_pause_menu.h"
#include "rig/controls.h"

namespace game {

namespace {
constexpr const char* kResumeChild = "Resume";
constexpr const char* kPauseControl = "Pause";
constexpr uint64_t kFramesBetweenSearches = 30;
}  // namespace

void Pause::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&Pause::PauseGameButtonPressed>("PauseGameButtonPressed");
  v.Op<&Pause::ResumeGameButtonPressed>("ResumeGameButtonPressed");
}

MyPauseMenu* Pause::PauseMenu(bool now) {
  // The button lives on the kept rig and the panel in each scene's HUD: look again after a load,
  // but not every frame in a scene that has none (the walk visits every object).
  const uint64_t frame = world()->time().frameCount();
  if (!pauseMenu_ && (now || frame >= nextSearchFrame_)) {
    pauseMenu_.Reset(world()->FindObjectOfType<MyPauseMenu>(true));
    nextSearchFrame_ = frame + kFramesBetweenSearches;
  }
  return pauseMenu_.get();
}

bool Pause::PauseMenuShown() {
  MyPauseMenu* menu = PauseMenu();
  return menu && menu->gameObject().activeInHierarchy();
}

bool Pause::InPlay() {
  GameManager* manager = GameManager::instance();
  return manager && manager->otherUI && manager->otherUI->activeInHierarchy() && !PauseMenuShown();
}

void Pause::PauseGameButtonPressed() {
  GameManager* manager = GameManager::instance();
  MyPauseMenu* menu = PauseMenu(true);
  // Without a pause panel nothing could resume the game, so it is not paused.
  if (!manager || !menu || PauseMenuShown()) return;
  manager->PauseGame();
  menu->gameObject().SetActive(true);
}

void Pause::ResumeGameButtonPressed() {
  if (PauseMenuShown()) PauseMenu()->Resume();
}

void Pause::Update() {
  const rig::Controls* controls = rig::Controls::Find(*world());
  if (controls && controls->GetButtonDown(kPauseControl)) {
    if (PauseMenuShown()) {
      ResumeGameButtonPressed();
    } else if (InPlay()) {
      PauseGameButtonPressed();
    }
  }
  const bool menuShown = PauseMenuShown();
  if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(InPlay());
  if (engine::Transform* resume = transform().Find(kResumeChild)) resume->gameObject().SetActive(menuShown);
}

}  // namespace game
