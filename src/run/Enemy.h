#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

namespace engine {
class CharacterController;
}

// A self-driven walker that wanders about at random on its character capsule: every 100 to
// 499 frames it picks a point around the origin and whether to walk there or stand. It takes
// no part in winning or losing.
class Enemy : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;

    // Designer fields
    float GravityMult = 1;                  // multiplier of the fall acceleration
    float Slip = 10;                        // turn rate of the walking direction, per second
    engine::Ref<engine::Transform> Myself;  // whose animation plays; own transform if unset
    float Speed = 3;                        // walking speed, units per second
    std::string RunPose = "Run";            // clip while walking
    std::string IdlePose = "Idle";          // clip while standing
    float DistanceToGround = 0.1f;          // extra reach of the ground ray, units

    // Runtime state
    float fallvelocity = 0;          // current vertical speed factor
    engine::Vector3 moveDirection;   // walking direction, length <= 1
    engine::Vector3 targetPosition;  // current target point, world
    int timethink = 0;               // frames left until the next decision
    int state = 0;                   // 0 walking, 1 standing
    engine::Ref<engine::CharacterController> characterController;  // found at start
    bool isGrounded = false;                                       // ground check of this frame

private:
    void Think();
    void Turn(float deltaTime);
    void Walk(float deltaTime);
    bool GroundCheck() const;

    engine::MissingReference missing_{"Enemy"};
};
