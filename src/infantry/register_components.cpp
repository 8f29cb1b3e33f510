#include "infantry/register_components.h"

#include "engine/ComponentRegistry.h"

void RegisterInfantryComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
