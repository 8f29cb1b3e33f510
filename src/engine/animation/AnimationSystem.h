#pragma once

#include "engine/Engine.h"

namespace engine {

// Moves every clip player on after Update and the timed calls, before LateUpdate, so a
// LateUpdate sees this frame's pose. The app adds one to its engine.
class AnimationSystem final : public EngineSystem {
public:
    void AfterUpdate(Scene& scene) override;
};

}  // namespace engine
