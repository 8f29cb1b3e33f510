#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Vector3.h"
#include "engine/physics/CharacterController.h"

class Ladder;

// On the soldier's root beside the motor: holds a ladder once latched, climbs it along the
// ladder's direction from the forward axis (the other way while looking down) and moves
// sideways from the side axis, in the physics step. It lets go when Space is held or nothing
// is in front of the soldier any more, and tells the motor "OnLadder" and "OffLadder".
class LadderPlayer : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<LadderPlayer>& operations);

    // Designer fields
    float climbSpeed = 6;              // units/s per unit of axis input
    float climbDownThreshold = -0.4f;  // main camera forward y at or below which up climbs down

    // Runtime state
    engine::Vector3 climbDirection;  // the latched ladder's
    engine::Vector3 lateralMove;     // sideways part of the last ladder move, world space
    engine::Vector3 ladderMovement;  // last ladder move direction, world space
    engine::Ref<Ladder> currentLadder;
    bool latchedToLadder = false;
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::CharacterController> controller;
    bool trigger = false;  // check for the ladder in front in each physics step while latched

    void Start() override;
    void FixedUpdate() override;

    void LatchLadder(Ladder* latchedLadder);
    void UnlatchLadder();

private:
    void RaycastCheck();
    bool LooksDown() const;

    engine::MissingReference missing_{"LadderPlayer"};
};
