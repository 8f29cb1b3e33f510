#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/MissingReference.h"

namespace engine {
class Animation;
}

// What the two first-person weapon animations share: the clip player of their own object
// (which comes before them on it), the idle, fire, take-in and take-out clips and their speeds,
// and the operations the weapon calls that play them. Each animation declares its own fields.
class WeaponClips : public engine::Behaviour {
public:
    // Designer fields
    std::string Idle = "Idle";
    std::string Shoot = "Fire";
    std::string TakeIn = "TakeIn";
    std::string TakeOut = "TakeOut";
    float FireAnimationSpeed = 1;  // playback rate of the fire clip
    float TakeInOutSpeed = 1;      // playback rate of the take-in and take-out clips

    // A shot fired while the fire clip still plays restarts it.
    void Fire();
    void takeIn();
    void takeOut();

protected:
    explicit WeaponClips(const char* typeName) : missing_(typeName) {}

    // The weapon's four operations, registered for the animation type T.
    template <class T>
    static void AddOperations(engine::OperationList<T>& operations, void (T::*reloading)(float)) {
        operations.Add("Fire", static_cast<void (T::*)()>(&WeaponClips::Fire));
        operations.Add("Reloading", reloading);
        operations.Add("takeIn", static_cast<void (T::*)()>(&WeaponClips::takeIn));
        operations.Add("takeOut", static_cast<void (T::*)()>(&WeaponClips::takeOut));
    }

    // The clip player on this object; null after one log line.
    engine::Animation* Player(const char* operation);
    // Starts the clip from its beginning at `speed`, stopping the others. An unknown name is
    // told once by the clip player.
    static void PlayFromStart(engine::Animation& player, const std::string& clip, float speed);

private:
    engine::MissingReference missing_;
};
