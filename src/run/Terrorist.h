#pragma once

#include "engine/Behaviour.h"

// On a terrorist's moving object: reaching a goal zone tagged "Enter" loses the level,
// whether or not the terrorist is still alive.
class Terrorist : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
