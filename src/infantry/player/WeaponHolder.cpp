/*
 * Finds the publisher of the weapon status by interface, so callers can hold a plain Behaviour
 * pointer.
 */
#include "infantry/player/WeaponHolder.h"

namespace infantry {

engine::Behaviour* FindWeaponHolder(const engine::GameObject& root) {
    for (auto* behaviour : root.GetComponentsInChildren<engine::Behaviour>(true)) {
        if (dynamic_cast<const game::WeaponStatus::Source*>(behaviour)) {
            return behaviour;
        }
    }
    return nullptr;
}

const game::WeaponStatus* SelectedWeapon(const engine::Behaviour* holder) {
    // dynamic_cast turns a null holder into null, so no separate test comes first.
    auto* source = dynamic_cast<const game::WeaponStatus::Source*>(holder);
    return source ? source->CurrentWeaponStatus() : nullptr;
}

}  // namespace infantry
