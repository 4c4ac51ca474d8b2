// The combat flag: one setter switches the music between the ambient and the battle track (each
// resuming where it was left), fades it in, and recolours the material every door shares.

#include "engine/ui/image.h"
#include "game/flow/game_manager.h"

namespace game {

void GameManager::SetInCombat(bool value) {
  inCombat_ = value;
  const float position = music ? music->time() : 0;
  if (value) {
    ambientMusicTime = position;
    if (music && currentMusicIndex >= 0 && currentMusicIndex < static_cast<int>(battleMusic.size())) {
      music->SetClip(battleMusic[currentMusicIndex]);
      music->Play();
    }
    StartCoroutine(MusicFadeIn());
    if (music) music->SetTime(battleMusicTime);
    if (doorMaterial) doorMaterial->SetColor(doorLocked);
  } else {
    battleMusicTime = position;
    if (music) {
      music->SetClip(ambientMusic);
      music->Play();
    }
    StartCoroutine(MusicFadeIn());
    if (music) music->SetTime(ambientMusicTime);
    if (doorMaterial) doorMaterial->SetColor(doorOpen);
  }
}

engine::Routine GameManager::MusicFadeIn() {
  // Ten steps of 0.4 s: 0, 0.1, ... 0.9 (in float, 0.1 summed ten times passes 1), then full.
  if (music) music->volume = 0;
  float next = 0;
  do {
    if (music) music->volume = next;
    next += 0.1f;
    co_await engine::WaitForSeconds{0.4f};
  } while (next <= 1);
  if (music) music->volume = 1;
}

void GameManager::PlayRoomTransitionEffect() {
  if (!SpawnEffect) return;
  if (auto* image = SpawnEffect->GetComponent<engine::Image>()) image->SetColor(engine::Color(0, 0, 0, 1));
  SpawnEffect->SetActive(true);
}

}  // namespace game
