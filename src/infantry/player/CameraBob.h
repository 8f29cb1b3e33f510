#pragma once

#include "infantry/player/BobMotion.h"

// Bobs an object of the camera rig under the soldier's root (the camera holder's child that
// carries the view camera) in a figure-of-eight while the soldier is on the ground. Lying
// prone freezes it where it is.
class CameraBob final : public BobMotion {
public:
    CameraBob() : BobMotion("CameraBob") {}

private:
    Pace ChoosePace(const FPScontroller& soldier) const override;
    bool StillWhileProne() const override { return true; }
};
