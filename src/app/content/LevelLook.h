#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"

namespace app {

// The light and air of one level's setting (a clear noon, a hazy harbour, a dusk): when its
// object is switched on it gives the scene's sky, fog and ambient light (its RenderSettings)
// and the sun (its first directional Light) these values, so levels that share one scene
// each keep their own time of day.
class LevelLook final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    void OnEnable() override;

    // Designer fields
    engine::Color ambientLight{0.46f, 0.47f, 0.5f};
    engine::Color skyTopColor{0.24f, 0.45f, 0.78f};
    engine::Color skyHorizonColor{0.72f, 0.81f, 0.9f};
    engine::Color fogColor{0.7f, 0.78f, 0.86f};
    float fogDensity = 0.005f;                // per metre
    engine::Vector3 sunRotation{40, -30, 0};  // degrees; the sun shines along its forward
    engine::Color sunColor{1, 0.95f, 0.85f};
    float sunIntensity = 1.1f;  // 0..8
};

}  // namespace app
