/*
 * Enters the two render component types in the registry, each under the name given as a string.
 */
#include "engine/register_components.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<RenderSettings>("RenderSettings");
}

}  // namespace engine
