/*
 * Reports a goal-zone contact to GameManager as a loss.
 */
#include "run/Terrorist.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"

namespace {

constexpr const char* kGoalTag = "Enter";

}  // namespace

void Terrorist::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag(kGoalTag)) {
        // Sets flags only; a win already flagged still stands.
        GameManager::Fail(FailCause::TargetEscaped);
    }
}
