#pragma once

namespace game {

// The zoom slider on a weapon's own object: implemented by the scope overlay, read by the weapon
// on the same object every frame (GetComponent<game::AimScope>()) to decide whether it is aimed
// and how far it zooms. A weapon without one reads the slider as 0, never aimed.
class AimScope {
public:
    // 0 (bottom) to 15 (top); above 1 the weapon is aimed, at the field of view it names.
    virtual float SliderValue() const = 0;

protected:
    ~AimScope() = default;
};

}  // namespace game
