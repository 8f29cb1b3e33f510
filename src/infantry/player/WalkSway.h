#pragma once

#include "infantry/player/BobMotion.h"

// Sways the object above the weapons under the soldier's root in a figure-of-eight while the
// soldier is on the ground. Prone counts as rest: a small, slow motion goes on. The weapon in
// hand writes bobbingAmount while it aims and reads it at creation as its own default.
class WalkSway final : public BobMotion {
public:
    WalkSway() : BobMotion("WalkSway") {}

private:
    Pace ChoosePace(const FPScontroller& soldier) const override;
    bool StillWhileProne() const override { return false; }
};
