#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "game/WeaponStatus.h"

// The soldier's weapon holder as CharacterAnimation and EnableHelper see it: the behaviour
// that publishes the status of the weapon in hand (the weapon manager).
namespace infantry {

// The first status publisher at or below `root`, switched off or not; null with none.
engine::Behaviour* FindWeaponHolder(const engine::GameObject& root);
// The weapon in hand, or null with no holder, a holder that publishes nothing, or nothing
// selected.
const game::WeaponStatus* SelectedWeapon(const engine::Behaviour* holder);

}  // namespace infantry
