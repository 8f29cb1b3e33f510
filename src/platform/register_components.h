#pragma once

#include "engine/ComponentRegistry.h"

namespace platform {

// Registers the platform kits' component types (PathMover, ...).
void RegisterPlatformComponents(engine::ComponentRegistry& registry);

}  // namespace platform
