#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

class FPScontroller;

// The figure-of-eight that CameraBob and WalkSway move their object along, around the local
// position it had at creation, once per physics step: slow and small at rest, larger and
// faster walking, faster running, easing towards the local origin in the air. The two differ
// only in how the soldier's stance picks the pace (ChoosePace) and in whether prone stills
// the object. The object must sit below the soldier's root, which carries FPScontroller.
class BobMotion : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Awake() override;
    void FixedUpdate() override;

    // Designer fields
    float walkBobbingSpeed = 0.21f;  // radians of phase per physics step while walking
    float runBobbingSpeed = 0.35f;   // radians per physics step while running
    float idleBobbingSpeed = 0.1f;   // radians per physics step at rest
    float bobbingAmount = 0.1f;      // amplitude, local units
    float smooth = 1;                // easing rate towards the target, per second

    // Runtime state
    engine::Vector3 midpoint;                // local position at creation: the rest position
    engine::Ref<engine::GameObject> player;  // the soldier's root object
    float timer = 0;                         // phase, radians, kept in 0..2π
    float bobbingSpeed = 0;                  // phase advance chosen for the next step
    engine::Ref<FPScontroller> motor;        // the motor on the root object
    float BobbingAmount = 0;                 // amplitude chosen for the next step

protected:
    enum class Pace { Walk, Run, Rest };
    // Phase advance per step for each pace, already scaled to the physics step.
    struct Speeds {
        float walk;
        float run;
        float idle;
    };

    explicit BobMotion(const char* typeName) : missing_(typeName) {}

    // The pace the soldier's state asks for in the next step.
    virtual Pace ChoosePace(const FPScontroller& soldier) const = 0;
    // True when the object freezes where it is while the soldier lies prone.
    virtual bool StillWhileProne() const = 0;

private:
    Speeds StepSpeeds() const;
    engine::Vector3 AdvancePhase(const FPScontroller& soldier);
    void SetPace(Pace pace, const Speeds& speeds);

    engine::MissingReference missing_;
};
