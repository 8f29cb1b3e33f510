/*
 * Gathers the registration functions of the game folders behind two calls, one for component types
 * and one for scenario steps, so a caller needs none of the folder headers.
 */
#include "register_game.h"

#include "engine/ComponentRegistry.h"
#include "hud/register_components.h"
#include "infantry/register_components.h"
#include "menus/register_components.h"
#include "options/OptionsScenarioSteps.h"
#include "options/register_components.h"
#include "run/register_components.h"
#include "sniper/SniperScenarioSteps.h"
#include "sniper/register_bullet_components.h"
#include "sniper/register_components.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterMenusComponents(registry);
    RegisterRunComponents(registry);
    RegisterSniperComponents(registry);
    RegisterBulletComponents(registry);
    RegisterHudComponents(registry);
    RegisterInfantryComponents(registry);
    RegisterOptionsComponents(registry);
}

// Takes no registry, unlike the component types; only the sniper and options folders contribute
// steps.
void RegisterGameScenarioSteps() {
    RegisterSniperScenarioSteps();
    RegisterOptionsScenarioSteps();
}
