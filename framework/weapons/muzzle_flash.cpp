/*
 * Counts down a timer that Shoot refills, so shooting again while the flash still shows restarts
 * its full duration instead of adding to it.
 */
#include "framework/weapons/muzzle_flash.h"

#include "engine/core/world.h"

namespace fw {

void MuzzleFlash::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("flashDuration", flashDuration, engine::Range(0, 10));
  v.State("timeLeft", timeLeft_);
}

void MuzzleFlash::Shoot() {
  timeLeft_ = flashDuration;
  gameObject().SetActive(true);
}

void MuzzleFlash::Update() {
  timeLeft_ -= world()->time().deltaTime();
  if (timeLeft_ <= 0) {
    timeLeft_ = 0;
    gameObject().SetActive(false);
  }
}

}  // namespace fw
