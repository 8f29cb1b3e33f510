#include "infantry/weapons/WeaponAnimation.h"

#include "engine/animation/Animation.h"
#include "infantry/weapons/WeaponClips.h"

using namespace engine;
using infantry::WeaponClips::PlayFromStart;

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
    operations.Add("Fire", &WeaponAnimation::Fire);
    operations.Add("Reloading", &WeaponAnimation::Reloading);
    operations.Add("takeIn", &WeaponAnimation::takeIn);
    operations.Add("takeOut", &WeaponAnimation::takeOut);
}

void WeaponAnimation::Awake() {
    if (Animation* player = Player("Awake")) {
        player->Play(Idle);
        player->SetWrapMode(WrapMode::Once);
    }
}

void WeaponAnimation::Fire() {
    if (Animation* player = Player("Fire")) {
        PlayFromStart(*player, Shoot, FireAnimationSpeed);
    }
}

void WeaponAnimation::Reloading(float reloadTime) {
    Animation* player = Player("Reloading");
    if (!player) {
        return;
    }
    player->Stop(Reload);
    AnimationState* state = player->State(Reload);
    const float speed = state && reloadTime > 0 ? state->length() / reloadTime : 1.0f;
    PlayFromStart(*player, Reload, speed);
}

void WeaponAnimation::takeIn() {
    if (Animation* player = Player("takeIn")) {
        PlayFromStart(*player, TakeIn, TakeInOutSpeed);
    }
}

void WeaponAnimation::takeOut() {
    if (Animation* player = Player("takeOut")) {
        PlayFromStart(*player, TakeOut, TakeInOutSpeed);
    }
}

Animation* WeaponAnimation::Player(const char* operation) {
    return infantry::WeaponClips::ClipPlayer(*this, missing_, operation);
}
