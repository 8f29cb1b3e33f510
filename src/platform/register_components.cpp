/*
 * Binds each component type of the platform kits to a name in the registry; a new platform
 * component needs its own line and include here.
 */
#include "platform/register_components.h"

#include "platform/CharacterMotor.h"
#include "platform/OnScreenButton.h"
#include "platform/OnScreenLookPad.h"
#include "platform/OnScreenMoveStick.h"
#include "platform/PathMover.h"

namespace platform {

void RegisterPlatformComponents(engine::ComponentRegistry& registry) {
    registry.Register<CharacterMotor>("CharacterMotor");
    registry.Register<PathMover>("PathMover");
    registry.Register<OnScreenButton>("OnScreenButton");
    registry.Register<OnScreenLookPad>("OnScreenLookPad");
    registry.Register<OnScreenMoveStick>("OnScreenMoveStick");
}

}  // namespace platform
