#pragma once

namespace engine {
class ComponentRegistry;
}

// The infantry soldier's and its levels' component types.
void RegisterInfantryComponents(engine::ComponentRegistry& registry);
