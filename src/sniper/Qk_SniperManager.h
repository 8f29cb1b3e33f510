#pragma once

#include "engine/Behaviour.h"

// Makes the scene's environment the one bullets read their wind from, when it is created.
class Qk_SniperManager : public engine::Behaviour {
public:
    void Awake() override;
};
