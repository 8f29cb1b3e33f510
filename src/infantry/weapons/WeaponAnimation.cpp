/*
 * Plays an ordinary weapon's clips, adding a single reload clip to the operations inherited from
 * WeaponClips. The reload's rate comes from the clip's length.
 */
#include "infantry/weapons/WeaponAnimation.h"

#include "engine/animation/Animation.h"

using namespace engine;

void WeaponAnimation::Fields(FieldVisitor& visitor) {
    FIELD(Idle);
    FIELD(Reload);
    FIELD(Shoot);
    FIELD(TakeIn);
    FIELD(TakeOut);
    FIELD(FireAnimationSpeed, AtLeast(0));
    FIELD(TakeInOutSpeed, AtLeast(0));
}

void WeaponAnimation::Operations(OperationList<WeaponAnimation>& operations) {
    AddOperations(operations, &WeaponAnimation::Reloading);
}

void WeaponAnimation::Awake() {
    if (Animation* player = Player("Awake")) {
        player->Play(Idle);
        // Applied to the whole player, so the idle clip also ends after one pass.
        player->SetWrapMode(WrapMode::Once);
    }
}

void WeaponAnimation::Reloading(float reloadTime) {
    Animation* player = Player("Reloading");
    if (!player) {
        return;
    }
    player->Stop(Reload);
    // A 3 s clip and a reloadTime of 2 give a speed of 1.5. An unknown clip has no state, and
    // PlayFromStart then ignores the speed.
    const AnimationState* state = player->State(Reload);
    // A reload time of 0 plays the clip at its own pace rather than at an endless speed.
    const float speed = state && reloadTime > 0 ? state->length() / reloadTime : 1.0f;
    PlayFromStart(*player, Reload, speed);
}
