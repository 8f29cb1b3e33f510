#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"

namespace engine {

// The look of a scene's air and sky. These defaults, a clear day with a light haze, hold for
// a scene that sets none.
struct SceneLook {
    Color ambientLight{0.46f, 0.47f, 0.5f, 1};  // light reaching every surface, 0..1
    Color skyTopColor{0.24f, 0.45f, 0.78f, 1};  // straight up
    Color skyHorizonColor{0.72f, 0.81f, 0.9f, 1};
    Color groundColor{0.36f, 0.38f, 0.36f, 1};  // the sky below the horizon
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogDensity = 0.008f;     // per metre, exponential squared; 0 no fog
    float shadowDistance = 60;     // metres from the view within which shadows fall, > 0
    float shadowStrength = 0.75f;  // 0 no shadows .. 1 only ambient light in the shade
};

// Sets the scene's look; one per scene, on any object.
class RenderSettings final : public Behaviour, public SceneLook {
public:
    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
