// The game's component types are registered here, one list per subsystem.

#include "engine/ComponentRegistry.h"
#include "hud/register_components.h"
#include "infantry/register_components.h"
#include "menus/register_components.h"
#include "run/register_components.h"
#include "sniper/register_bullet_components.h"
#include "sniper/register_components.h"

// Called once by the app at start-up, after the engine's own types.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterMenusComponents(registry);
    RegisterRunComponents(registry);
    RegisterSniperComponents(registry);
    RegisterBulletComponents(registry);
    RegisterHudComponents(registry);
    RegisterInfantryComponents(registry);
}
