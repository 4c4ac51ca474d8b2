/*
 * Decides afresh on each call whether the crosshair shows, so death or zoom counts at once; with
 * no player above it, texture and enabled state decide.
 */
#include "framework/player/simple_crosshair.h"

#include "framework/player/local_player.h"

namespace fw {

void SimpleCrosshair::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("texture", texture);
  v("hideOnZoom", hideOnZoom);
}

bool SimpleCrosshair::visible() const {
  if (!texture || !isActiveAndEnabled()) return false;
  const LocalPlayer* player = GetComponentInParent<LocalPlayer>();
  if (!player) return true;
  return !player->isDead() && !(hideOnZoom && player->zoom.active());
}

}  // namespace fw
