#pragma once

#include "engine/ComponentRegistry.h"

// The OPTIONS screen's component types.
void RegisterOptionsComponents(engine::ComponentRegistry& registry);
