#pragma once

// A weapon as the player sees it in hand: the view model below the camera, which the renderer
// draws. Two springs (position and rotation) pull the model to its rest pose, the offsets; kicks
// (recoil, reload motions) push it away, and walking sways it. Named states are presets of the
// offsets ("Reload", "Reload2"): switching one on or off re-reads the offsets from the enabled
// states (the last enabled in list order wins) and refreshes the springs.
//
// The weapon's object is named after its weapon type ("Pistol"); it is active while the weapon is
// in hand (weapon_handler.h).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace fw {

class LocalPlayer;

struct WeaponState {
  static constexpr const char* kTypeName = "WeaponState";
  std::string name;
  engine::Vector3 positionOffset{0, 0, 0};
  engine::Vector3 rotationOffset{0, 0, 0};
  void Fields(engine::FieldVisitor& v);
};

class Weapon : public engine::Behaviour {
  UC_COMPONENT(Weapon, engine::Behaviour)

public:
  engine::Vector3 positionOffset{0, 0, 0};  // rest position in the holder
  engine::Vector3 rotationOffset{0, 0, 0};  // rest rotation, degrees; z is the roll offset
  float positionSpringStiffness = 0.1f;     // share of the distance to rest pulled back per step
  float positionSpringDamping = 0.5f;       // share of the spring's speed lost per step
  float rotationSpringStiffness = 0.1f;
  float rotationSpringDamping = 0.5f;
  engine::Vector3 bobAmplitude{0.01f, 0.01f, 0};  // sway at full walking speed, metres
  float bobRate = 1.5f;                            // sway cycles per second at full speed
  std::vector<WeaponState> states;
  engine::Ref<engine::Transform> weaponModel;      // the visible model; the weapon's own object when unset

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // A kick to the springs: metres and degrees per step added to their speed.
  void AddForce(engine::Vector3 positionForce, engine::Vector3 rotationForce);
  void SetState(std::string_view name, bool enabled);
  bool StateEnabled(std::string_view name) const;
  // The springs take the current offsets as their rest pose.
  void Refresh();

  engine::Vector3 springPosition() const { return springPosition_; }
  engine::Vector3 springRotation() const { return springRotation_; }
  engine::Transform& model() const;

private:
  void ApplyStates();

  engine::Ref<LocalPlayer> player_;
  engine::Vector3 defaultPositionOffset_{0, 0, 0};
  engine::Vector3 defaultRotationOffset_{0, 0, 0};
  std::vector<std::string> enabledStates_;
  engine::Vector3 restPosition_{0, 0, 0};
  engine::Vector3 restRotation_{0, 0, 0};
  engine::Vector3 springPosition_{0, 0, 0};
  engine::Vector3 springRotation_{0, 0, 0};
  engine::Vector3 positionVelocity_{0, 0, 0};
  engine::Vector3 rotationVelocity_{0, 0, 0};
  float bobPhase_ = 0;
  bool defaultsTaken_ = false;
};

}  // namespace fw
