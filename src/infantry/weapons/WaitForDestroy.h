#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"

// Removes its own object `lifeTime` seconds after it wakes: impact effects and explosion
// leftovers carry it.
class WaitForDestroy : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float lifeTime = 2;  // s

    void Awake() override;
};
