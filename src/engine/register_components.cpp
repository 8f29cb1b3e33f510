// The engine's own component types: the core ones here, then each folder's list.

#include "engine/register_components.h"

#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Transform>("Transform");
    registry.Register<Animation>("Animation");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
    RegisterRenderComponents(registry);
}

}  // namespace engine
