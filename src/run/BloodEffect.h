#pragma once

#include "engine/Behaviour.h"

// On a blood effect template (the civilian's blood, the terrorist parts' impact): a clone
// shows its meshes and sounds only while the "Blood" setting is 1. Otherwise, from its
// creation on, every mesh renderer and sound source below it is switched off, so the hit
// stays, unseen and unheard.
class BloodEffect : public engine::Behaviour {
public:
    void Awake() override;
};
