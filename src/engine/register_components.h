#pragma once

#include "engine/ComponentRegistry.h"

namespace engine {

// The engine's component types, one list per folder.
void RegisterPhysicsComponents(ComponentRegistry& registry);
void RegisterUiComponents(ComponentRegistry& registry);
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
