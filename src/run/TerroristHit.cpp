#include "run/TerroristHit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "platform/PathMover.h"
#include "run/GameManager.h"
#include "run/HitOperation.h"

using namespace engine;

namespace {

constexpr const char* kOnHit = "OnHit";
constexpr float kRemoveAfter = 3.0f;  // s of game time: the death clip plays first

}  // namespace

void TerroristHit::Operations(OperationList<TerroristHit>& operations) {
    AddOnHitOperation(operations);
}

void TerroristHit::Fields(FieldVisitor& visitor) {
    FIELD(anim);
    STATE(isdead);
    FIELD(deathanim);
    FIELD(enter);
}

// The hit is handled once even when the terrorist's root is missing, so later rays of the
// same bullet do not report it again; a later hit on another part (the head after the body)
// finds the terrorist dead.
bool TerroristHit::OnHit(const RaycastHit& /*hit*/) {
    if (isdead) {
        return false;
    }
    isdead = true;
    GameManager::islevelWin = true;
    Animation* animation = anim.get();
    if (!animation) {
        missing_.Report(*this, kOnHit, "anim");
        return true;
    }
    MarkAllPartsDead();
    GameObject* root = animation->gameObject();
    if (auto* mover = root->GetComponent<platform::PathMover>()) {
        mover->Stop();
    } else {
        missing_.Report(*this, kOnHit, "the path mover of anim");
    }
    if (enter) {
        enter->SetActive(false);
    }
    animation->Play(deathanim);
    Destroy(root, kRemoveAfter);
    return true;
}

// The parts sharing this terrorist's clip player are one terrorist.
void TerroristHit::MarkAllPartsDead() {
    GameObject* root = anim->gameObject();
    for (TerroristHit* part : root->GetComponentsInChildren<TerroristHit>(true)) {
        if (part->anim.get() == anim.get()) {
            part->isdead = true;
        }
    }
}
