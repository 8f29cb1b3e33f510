/*
 * Makes OptionsMenu creatable under the name "OptionsMenu" in the caller's registry.
 */
#include "options/register_components.h"

#include "options/OptionsMenu.h"

void RegisterOptionsComponents(engine::ComponentRegistry& registry) {
    registry.Register<OptionsMenu>("OptionsMenu");
}
