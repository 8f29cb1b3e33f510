#pragma once

namespace game {

// What the soldier's motor is doing, as the head-up display sees it: published by the soldier's
// weapon manager (it reads the motor on the soldier's root), read by the crosshair.
struct SoldierStatus {
    bool walking = false;  // moving on the ground
    bool running = false;
    bool crouching = false;
    bool prone = false;
    float speed = 0;  // units/s, length of the motor's velocity

    // Implemented by a component on the soldier's rig; null with no soldier to describe.
    class Source {
    public:
        virtual const SoldierStatus* CurrentSoldierStatus() const = 0;

    protected:
        ~Source() = default;
    };
};

}  // namespace game
