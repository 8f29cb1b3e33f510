#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"

namespace engine {
class Animation;
}

// Plays the first-person clips of an ordinary weapon (idle, fire, reload, take in, take out) on
// the clip player of its own object, which comes before it on the object. The weapon calls it
// from its shots, reloads and selection.
class WeaponAnimation : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<WeaponAnimation>& operations);

    // Designer fields
    std::string Idle = "Idle";
    std::string Reload = "Reload";
    std::string Shoot = "Fire";
    std::string TakeIn = "TakeIn";
    std::string TakeOut = "TakeOut";
    float FireAnimationSpeed = 1;  // playback rate of the fire clip
    float TakeInOutSpeed = 1;      // playback rate of the take-in and take-out clips

    void Awake() override;

    void Fire();
    // Stretches the reload clip to last exactly `reloadTime` seconds.
    void Reloading(float reloadTime);
    void takeIn();
    void takeOut();

private:
    engine::Animation* Player(const char* operation);

    engine::MissingReference missing_{"WeaponAnimation"};
};
