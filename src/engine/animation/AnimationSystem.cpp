/*
 * Passes the frame's Time::deltaTime to Animation::AdvanceAll, whichever scene is running.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/Time.h"
#include "engine/animation/Animation.h"

namespace engine {

void AnimationSystem::AfterUpdate(Scene& /*scene*/) {
    Animation::AdvanceAll(Time::deltaTime());
}

}  // namespace engine
