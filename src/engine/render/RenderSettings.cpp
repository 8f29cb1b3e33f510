/*
 * Exposes the scene's look as fields; RenderSystem copies the values into its frame on each
 * Render.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::Fields(FieldVisitor& visitor) {
    FIELD(ambientLight);
    FIELD(skyTopColor);
    FIELD(skyHorizonColor);
    FIELD(groundColor);
    FIELD(fogColor);
    FIELD(fogDensity);
    FIELD(shadowDistance);
    FIELD(shadowStrength);
}

}  // namespace engine
