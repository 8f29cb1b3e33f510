/*
 * Enters the sniper player's types in the registry passed in, one call for each type, and keeps no
 * state of its own. A new component of this group needs its header and a line here.
 */
#include "sniper/register_components.h"

#include "sniper/AP_BulletFollowPreset.h"
#include "sniper/AP_FastHit.h"
#include "sniper/AP_HitSlowPreset.h"
#include "sniper/AP_SlowHitPreset.h"
#include "sniper/AP_Slowmotion.h"
#include "sniper/FPSController.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/GunHanddle.h"
#include "sniper/InputDriverChooser.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/SniperHud.h"

void RegisterSniperComponents(engine::ComponentRegistry& registry) {
    registry.Register<FPSController>("FPSController");
    // The string has the same double d as the class, and a lookup by name has to spell it that way
    // too.
    registry.Register<GunHanddle>("GunHanddle");
    registry.Register<SniperHud>("SniperHud");
    registry.Register<FPSInputController>("FPSInputController");
    registry.Register<FPSInputControllerMobile>("FPSInputControllerMobile");
    registry.Register<InputDriverChooser>("InputDriverChooser");
    registry.Register<Qk_ActionCamera>("Qk_ActionCamera");
    registry.Register<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    registry.Register<AP_FastHit>("AP_FastHit");
    registry.Register<AP_HitSlowPreset>("AP_HitSlowPreset");
    registry.Register<AP_SlowHitPreset>("AP_SlowHitPreset");
    registry.Register<AP_Slowmotion>("AP_Slowmotion");
}
