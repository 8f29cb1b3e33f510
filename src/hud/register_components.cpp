#include "hud/register_components.h"

#include "hud/AnimationEvent.h"
#include "hud/FramesPerSecond.h"
#include "hud/SlowMotionEffect.h"

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<SlowMotionEffect>("SlowMotionEffect");
    registry.Register<FramesPerSecond>("FramesPerSecond");
    registry.Register<AnimationEvent>("AnimationEvent");
}
