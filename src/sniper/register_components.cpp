#include "sniper/register_components.h"

#include "sniper/FPSController.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/GunHanddle.h"
#include "sniper/InputDriverChooser.h"

void RegisterSniperComponents(engine::ComponentRegistry& registry) {
    registry.Register<FPSController>("FPSController");
    registry.Register<GunHanddle>("GunHanddle");
    registry.Register<FPSInputController>("FPSInputController");
    registry.Register<FPSInputControllerMobile>("FPSInputControllerMobile");
    registry.Register<InputDriverChooser>("InputDriverChooser");
}
