#pragma once

#include "engine/Vector2.h"

namespace game {

// How a stick turns into look or walk: the tuning the player sets in the options.
struct PadTuning {
    float deadZone = 0.2f;       // 0..1 of the stick's reach that reads as rest (radial)
    float responseCurve = 2.0f;  // exponent on the reach past the dead zone: 1 linear, 2 soft
    float lookSpeed = 180;       // degrees per second at full deflection
};

// The tuning the game plays with: the defaults until the options supply the player's.
PadTuning ActivePadTuning();

// The stick (each axis -1..1) shaped: inside the dead zone it rests; past it the reach starts
// again from 0, is raised to the curve's exponent and is capped at 1. The direction is kept, so
// a diagonal neither snaps to an axis nor runs faster than a straight push.
engine::Vector2 ShapeStick(engine::Vector2 stick, const PadTuning& tuning = {});

// The look of one frame in degrees (x right, y up) from the shaped stick.
engine::Vector2 StickLookDegrees(engine::Vector2 stick, float deltaTime,
                                 const PadTuning& tuning = {});

// The first pad's left stick as a walk: only the dead zone applies, since the soldier's motor
// curves the walk itself; each axis -1..1, x right, y forwards.
engine::Vector2 PadWalk(const PadTuning& tuning = {});
// Its forward part, for rules that ask whether the player pushes forwards this instant.
inline float PadWalkForward() {
    return PadWalk(ActivePadTuning()).y;
}

// Degrees of pad look in a rig's look units, for a rig that turns `degreesPerUnit` per unit
// (unaimed, unzoomed); a rig that does not turn (0) takes none.
engine::Vector2 PadLookUnits(engine::Vector2 degrees, engine::Vector2 degreesPerUnit);

}  // namespace game
