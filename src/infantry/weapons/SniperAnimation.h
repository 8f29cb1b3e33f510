#pragma once

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "infantry/weapons/WeaponClips.h"

// Plays the first-person clips of a scoped rifle: fire, take in and out as WeaponAnimation
// does, and a reload of three queued parts, the middle one repeated, paced by the weapon's
// reload time.
class SniperAnimation : public WeaponClips {
public:
    SniperAnimation() : WeaponClips("SniperAnimation") {}

    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<SniperAnimation>& operations);

    // Designer fields (with Idle, Shoot, TakeIn, TakeOut and the speeds of WeaponClips)
    std::string ReloadBegin = "Reload_1_3";
    std::string ReloadMiddle = "Reload_2_3";
    std::string ReloadEnd = "Reload_3_3";
    float ReloadMiddleRepeat = 4;  // plays of the middle clip; a fraction rounds up

    void Awake() override;

    // Queues begin, middle × ReloadMiddleRepeat and end. The clips play at half (begin, end)
    // and 1/1.4 (middle) of the rate that would fill `reloadTime`; the weapon's own reload
    // decides when the reload ends.
    void Reloading(float reloadTime);
};
