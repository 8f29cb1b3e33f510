#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"

namespace engine {
class Animation;
}

// Plays the first-person clips of a scoped rifle on the clip player of its own object (which
// comes before it): fire, take in and out as WeaponAnimation does, and a reload of three
// queued parts, the middle one repeated, paced by the weapon's reload time.
class SniperAnimation : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<SniperAnimation>& operations);

    // Designer fields
    std::string Idle = "Idle";
    std::string ReloadBegin = "Reload_1_3";
    std::string ReloadMiddle = "Reload_2_3";
    std::string ReloadEnd = "Reload_3_3";
    std::string Shoot = "Fire";
    std::string TakeIn = "TakeIn";
    std::string TakeOut = "TakeOut";
    float FireAnimationSpeed = 1;  // playback rate of the fire clip
    float TakeInOutSpeed = 1;      // playback rate of the take-in and take-out clips
    float ReloadMiddleRepeat = 4;  // plays of the middle clip; a fraction rounds up

    void Awake() override;

    void Fire();
    // Queues begin, middle × ReloadMiddleRepeat and end. The clips play at half (begin, end)
    // and 1/1.4 (middle) of the rate that would fill `reloadTime`; the weapon's own reload
    // decides when the reload ends.
    void Reloading(float reloadTime);
    void takeIn();
    void takeOut();

private:
    engine::Animation* Player(const char* operation);

    engine::MissingReference missing_{"SniperAnimation"};
};
