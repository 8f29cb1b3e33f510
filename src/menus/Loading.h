#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

// The start scene's splash timer: the menu loads 3 s after start.
class Loading : public engine::Behaviour {
public:
    static void Operations(engine::OperationList<Loading>& operations);

    void Start() override;

    // Timed call: loads the menu (build index 1).
    void Splashing();
};
