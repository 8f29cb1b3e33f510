#pragma once

#include "engine/Behaviour.h"

// A weapon or its ammunition lying in the level: a trigger volume named after the weapon's
// weaponName. The soldier walking in offers it to the root's WeaponPickUp.
class WeaponItem : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
