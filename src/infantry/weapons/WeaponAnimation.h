#pragma once

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "infantry/weapons/WeaponClips.h"

// Plays the first-person clips of an ordinary weapon: idle, fire, reload (stretched to the
// weapon's reload time), take in and take out.
class WeaponAnimation : public WeaponClips {
public:
    WeaponAnimation() : WeaponClips("WeaponAnimation") {}

    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<WeaponAnimation>& operations);

    // Designer fields (with Idle, Shoot, TakeIn, TakeOut and the speeds of WeaponClips)
    std::string Reload = "Reload";

    void Awake() override;

    // Stretches the reload clip to last exactly `reloadTime` seconds.
    void Reloading(float reloadTime);
};
