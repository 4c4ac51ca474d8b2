#pragma once

// The names of the rig's controls: the axes, buttons and switches every input source writes and the
// player's input reads. Content binds on-screen controls to the same names.

#include <array>
#include <string_view>

namespace rig::control {

// Axes
inline constexpr std::string_view kHorizontal = "Horizontal";  // move: -1 left, 1 right
inline constexpr std::string_view kVertical = "Vertical";      // move: -1 back, 1 forward; climb
inline constexpr std::string_view kLookX = "Mouse X";          // look: motion of a frame
inline constexpr std::string_view kLookY = "Mouse Y";

// Buttons (those of the on-screen controls are switches of the same name too)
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
// The loadout's slots, first to fifth: each puts that slot's weapon in hand.
inline constexpr std::string_view kLoadoutSlot[] = {"Slot1", "Slot2", "Slot3", "Slot4", "Slot5"};

// Switches only
inline constexpr std::string_view kGameplay = "Gameplay";          // every on-screen control of play
inline constexpr std::string_view kWeaponSelect = "WeaponSelect";  // the weapon buttons

// Every axis and every button a source may write: an input script naming another is refused.
// "WeaponSelect" is a button too (the weapon icon at the top presses it) besides its switch.
inline constexpr std::array kAxes = {kHorizontal, kVertical, kLookX, kLookY};
inline constexpr std::array kButtons = {kAttack,      kZoom,          kReload,         kInteract,
                                        kJump,        kRun,           kCrouch,         kPreviousWeapon,
                                        kNextWeapon,  kClearWeapon,   kPause,          kWeaponSelect,
                                        kLoadoutSlot[0], kLoadoutSlot[1], kLoadoutSlot[2], kLoadoutSlot[3],
                                        kLoadoutSlot[4]};

}  // namespace rig::control
