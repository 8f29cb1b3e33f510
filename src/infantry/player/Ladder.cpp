/*
 * Latches a soldier who enters the trigger volume. Start measures the vector from foot to top
 * once, so markers moved later do not change it; OnTriggerEnter then hands this ladder to the
 * LadderPlayer on the entering object's root, which reads that vector as it latches.
 */
#include "infantry/player/Ladder.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "infantry/player/LadderPlayer.h"

using namespace engine;

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void Ladder::Fields(FieldVisitor& visitor) {
    FIELD(ladderBottom);
    FIELD(ladderTop);
    STATE(climbDirection);
}

void Ladder::Operations(OperationList<Ladder>& operations) {
    operations.Add("ClimbDirection", &Ladder::ClimbDirection);
}

void Ladder::Start() {
    if (HasMarkers()) {
        climbDirection = ladderTop->transform()->position() - ladderBottom->transform()->position();
    }
}

void Ladder::OnTriggerEnter(Collider* other) {
    GameObject* root = other->transform()->root()->gameObject();
    // The tag is tested first, so other bodies entering never reach the marker check.
    if (!root->CompareTag(kPlayerTag) || !HasMarkers()) {
        return;
    }
    auto* player = root->GetComponent<LadderPlayer>();
    if (!player) {
        missing_.Report(*this, "OnTriggerEnter", "LadderPlayer on " + root->Path());
        return;
    }
    player->LatchLadder(this);
}

// Reported once for the ladder's life, whichever step finds a marker missing first.
bool Ladder::HasMarkers() {
    constexpr const char* operation = "climbing";
    // Both lookups run before the &&, so a missing foot marker does not skip the top one.
    const bool bottom = missing_.Require(*this, ladderBottom, operation, "ladderBottom");
    const bool top = missing_.Require(*this, ladderTop, operation, "ladderTop");
    return bottom && top;
}
