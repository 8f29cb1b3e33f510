#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

class WeaponScript;

// On a grenade launcher: shows its visible grenades while it has any and hides them when it is
// empty.
class AmmoDeactivator : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivate;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<WeaponScript> weapon_;  // on the same object
};
