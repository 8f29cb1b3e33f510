#include "platform/register_components.h"

#include "platform/CharacterMotor.h"
#include "platform/PathMover.h"

namespace platform {

void RegisterPlatformComponents(engine::ComponentRegistry& registry) {
    registry.Register<CharacterMotor>("CharacterMotor");
    registry.Register<PathMover>("PathMover");
}

}  // namespace platform
