#pragma once

#include "engine/ComponentRegistry.h"

// The rifle, the bullet and the hit resolution components.
void RegisterBulletComponents(engine::ComponentRegistry& registry);
