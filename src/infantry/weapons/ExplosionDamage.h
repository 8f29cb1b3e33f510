#pragma once

#include "engine/Behaviour.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"

// The blast a grenade or an explosive barrel leaves: at its start it damages and pushes every
// body within `explosionRadius` once, the damage falling off linearly from `explosionDamage`
// where the body's bounds hold the centre to 0 at the radius, then removes its object after
// `explosionTimeout`. A body is a rigid body with all its colliders, or an object's own
// colliders where it has none.
class ExplosionDamage : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float explosionRadius = 5;                // units
    float explosionPower = 10;                // explosion force, N, over one physics step
    float explosionDamage = 100;              // damage at the centre
    float explosionTimeout = 2;               // s until the explosion object removes itself
    engine::Ref<engine::GameObject> player1;  // not read

    // Runtime state
    bool isRemote = false;  // pushes but sends no damage

    void Start() override;

    // Damage with falloff: the share of `explosionDamage` at `distance` units from the centre.
    static float Falloff(float distance, float radius);

private:
    void Blast(engine::Vector3 centre);
};
