/*
 * Enters six head-up component types in the caller's registry, each under a string equal to its
 * class name; changing a string changes the name that type is registered under.
 */
#include "hud/register_components.h"

#include "hud/AmmoDisplay.h"
#include "hud/AnimationEvent.h"
#include "hud/FramesPerSecond.h"
#include "hud/SlowMotionEffect.h"
#include "hud/SniperScope.h"
#include "hud/WeaponCrosshair.h"

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<SlowMotionEffect>("SlowMotionEffect");
    registry.Register<FramesPerSecond>("FramesPerSecond");
    registry.Register<AnimationEvent>("AnimationEvent");
    registry.Register<SniperScope>("SniperScope");
    registry.Register<AmmoDisplay>("AmmoDisplay");
    registry.Register<WeaponCrosshair>("WeaponCrosshair");
}
