#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"

// The wind of a level: every sniper bullet made while it is the scene's environment drifts by
// this acceleration.
class Qk_Environment : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::Vector3 WindSpeed;  // m/s², world axes
};
