/*
 * Drives a scoped rifle's clips, adding a reload in three parts to the operations inherited from
 * WeaponClips. Awake starts the idle clip and makes the named clips play once; Reloading computes
 * a common rate and queues the parts in order.
 */
#include "infantry/weapons/SniperAnimation.h"

#include "engine/animation/Animation.h"

using namespace engine;

namespace {

float ClipLength(const Animation& player, const std::string& name) {
    const AnimationState* state = player.State(name);
    // An unknown clip counts as 0 s, so the others still set the pace.
    return state ? state->length() : 0.0f;
}

// Queues the clip after those playing or queued, cross-faded in, at `speed`; an unknown name
// is told once by the clip player.
void Queue(Animation& player, const std::string& name, float speed) {
    if (AnimationState* queued = player.CrossFadeQueued(name)) {
        queued->speed = speed;
    }
}

}  // namespace

void SniperAnimation::Fields(FieldVisitor& visitor) {
    FIELD(Idle);
    FIELD(ReloadBegin);
    FIELD(ReloadMiddle);
    FIELD(ReloadEnd);
    FIELD(Shoot);
    FIELD(TakeIn);
    FIELD(TakeOut);
    FIELD(FireAnimationSpeed, AtLeast(0));
    FIELD(TakeInOutSpeed, AtLeast(0));
    FIELD(ReloadMiddleRepeat, AtLeast(0));
}

void SniperAnimation::Operations(OperationList<SniperAnimation>& operations) {
    AddOperations(operations, &SniperAnimation::Reloading);
}

void SniperAnimation::Awake() {
    Animation* player = Player("Awake");
    if (!player) {
        return;
    }
    player->Play(Idle);
    for (const std::string* name :
         {&Idle, &ReloadBegin, &ReloadMiddle, &ReloadEnd, &Shoot, &TakeIn, &TakeOut}) {
        if (AnimationState* state = player->State(*name)) {
            // A looping clip would not end, and the queued reload parts wait for the one before.
            state->wrapMode = WrapMode::Once;
        }
    }
}

void SniperAnimation::Reloading(float reloadTime) {
    Animation* player = Player("Reloading");
    if (!player || reloadTime <= 0) {
        return;
    }
    const float total = ClipLength(*player, ReloadBegin) +
                        ClipLength(*player, ReloadMiddle) * ReloadMiddleRepeat +
                        ClipLength(*player, ReloadEnd);
    // Parts of 0.5 s with four middles total 3 s; for a 3 s reload s is 1, so begin and end play
    // at 0.5 and the middles at about 0.71.
    const float s = total / reloadTime;
    Queue(*player, ReloadBegin, s * 0.5f);
    // Comparing with a float rounds the plays up: 2.5 gives three, though the total above counts
    // 2.5.
    for (int i = 0; i < ReloadMiddleRepeat; ++i) {
        Queue(*player, ReloadMiddle, s / 1.4f);
    }
    Queue(*player, ReloadEnd, s * 0.5f);
}
