#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

class FPScontroller;

// Footsteps of the soldier: on the root object next to FPScontroller and an AudioSource, it
// plays a random clip of walkSounds at a fixed interval of game time while the soldier walks,
// runs or walks crouched on the ground; none prone or in the air. Runs in the physics step.
class FPSSoundController final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Awake() override;
    void FixedUpdate() override;

    // Designer fields
    std::vector<engine::AssetRef<engine::AudioClip>> walkSounds;  // one picked at random a step
    float walkStepLength = 0.45f;                                 // s between steps walking
    float runStepLenght = 0.38f;                                  // s between steps running
    float crouchStepLenght = 0.38f;  // s between steps walking crouched

    // Runtime state
    engine::Ref<FPScontroller> motor;  // on the same object
    float lastStep = -10;              // game time of the last footstep, s
    float StepLenght = 0.45f;          // s: the interval the next footstep test uses

private:
    void StepTest();

    engine::MissingReference missing_{"FPSSoundController"};
};
