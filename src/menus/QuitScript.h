#pragma once

#include "engine/Behaviour.h"

// Shows the large bottom-right banner while its object (the quit panel) is switched on.
class QuitScript : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};
