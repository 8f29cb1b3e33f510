#include "infantry/register_components.h"

#include "engine/ComponentRegistry.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/FPSinput.h"
#include "infantry/player/Ladder.h"
#include "infantry/player/LadderPlayer.h"

void RegisterInfantryComponents(engine::ComponentRegistry& registry) {
    (void)registry;
    registry.Register<FPSMouseLook>("FPSMouseLook");
    registry.Register<FPScontroller>("FPScontroller");
    registry.Register<FPSinput>("FPSinput");
    registry.Register<Ladder>("Ladder");
    registry.Register<LadderPlayer>("LadderPlayer");
}
