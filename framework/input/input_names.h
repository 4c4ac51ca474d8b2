#pragma once

// The names the input base asks its queries by. They are the touch rig's control names
// (rig/control_names.h), which the framework, standing beside the rig rather than on it, does not
// include; the game, which joins the two, checks at compile time that both lists agree.

#include <string_view>

namespace fw::input {

inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kLookX = "Mouse X";
inline constexpr std::string_view kLookY = "Mouse Y";
inline constexpr std::string_view kAttack = "Attack";
inline constexpr std::string_view kZoom = "Zoom";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kInteract = "Interact";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kRun = "Run";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kPreviousWeapon = "SetPrevWeapon";
inline constexpr std::string_view kNextWeapon = "SetNextWeapon";
inline constexpr std::string_view kClearWeapon = "ClearWeapon";
inline constexpr std::string_view kPause = "Pause";

}  // namespace fw::input
