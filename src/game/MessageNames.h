#pragma once

// The named messages that cross from one part of the game to another. Each name stands here
// once; senders and receivers use these constants, never their own copy of the string.
namespace game::Messages {

// Damage, to the struck object and its ancestors, no receiver required: the soldier's bullet
// sends an integer, explosions and the sniper bullet a real number.
inline constexpr const char* ApplyDamage = "ApplyDamage";
// The sniper bullet to itself on each hit, no argument, no receiver required.
inline constexpr const char* DoHit = "DoHit";
// The weapon manager to a weapon object, receiver required.
inline constexpr const char* selectWeapon = "selectWeapon";
inline constexpr const char* deselectWeapon = "deselectWeapon";
// The ladder to the soldier's root, receiver required.
inline constexpr const char* OnLadder = "OnLadder";
inline constexpr const char* OffLadder = "OffLadder";
// The soldier's motor to its own object, no receiver required.
inline constexpr const char* OnJump = "OnJump";
inline constexpr const char* OnFall = "OnFall";
inline constexpr const char* OnLand = "OnLand";
// The soldier's motor to its own object when its velocity is set from outside, receiver required.
inline constexpr const char* OnExternalVelocity = "OnExternalVelocity";

}  // namespace game::Messages
