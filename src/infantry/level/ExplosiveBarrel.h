#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"

// A barrel that explodes like a grenade once "ApplyDamage" has taken its hit points: the
// explosion template (carrying an ExplosionDamage) is cloned where it stands and the barrel is
// removed. A blast reaching other barrels sets them off in turn.
class ExplosiveBarrel : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<ExplosiveBarrel>& operations);

    // Designer fields
    engine::Ref<engine::GameObject> explosion;  // template with an ExplosionDamage
    float hitPoints = 30;

    // Runtime state
    float health = 0;
    bool exploded = false;

    void Awake() override;

    void ApplyDamage(float damage);

private:
    void Explode();

    engine::MissingReference missing_{"ExplosiveBarrel"};
};
