/*
 * Copies one level's stored look into objects the whole scene shares, once per enable. Nothing is
 * put back on disable, so the look enabled last stays in force.
 */
#include "app/content/LevelLook.h"

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/RenderSettings.h"

namespace app {

void LevelLook::Fields(engine::FieldVisitor& visitor) {
    FIELD(ambientLight);
    FIELD(skyTopColor);
    FIELD(skyHorizonColor);
    FIELD(fogColor);
    FIELD(fogDensity);
    FIELD(sunRotation);
    FIELD(sunColor);
    FIELD(sunIntensity);
}

void LevelLook::OnEnable() {
    engine::Scene& scene = *gameObject()->scene();
    // Without a RenderSettings the sky and fog values are skipped, but the sun is still set below.
    if (auto* settings = scene.FindObjectOfType<engine::RenderSettings>()) {
        settings->ambientLight = ambientLight;
        settings->skyTopColor = skyTopColor;
        settings->skyHorizonColor = skyHorizonColor;
        settings->fogColor = fogColor;
        settings->fogDensity = fogDensity;
    }
    for (engine::Light* light : scene.FindObjectsOfType<engine::Light>()) {
        if (light->lightType == engine::LightType::Directional) {
            light->transform()->SetEulerAngles(sunRotation);
            light->color = sunColor;
            light->intensity = sunIntensity;
            // Stopping here leaves a second directional light, such as a fill, with its own
            // values.
            return;
        }
    }
}

}  // namespace app
