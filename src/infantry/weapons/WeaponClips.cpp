/*
 * Implements the fire, take-in and take-out operations common to both weapon animations. Each
 * fetches the clip player through Player, does nothing without one, and otherwise hands its clip
 * and speed to PlayFromStart.
 */
#include "infantry/weapons/WeaponClips.h"

#include "engine/GameObject.h"
#include "engine/animation/Animation.h"

using namespace engine;

void WeaponClips::Fire() {
    if (Animation* player = Player("Fire")) {
        PlayFromStart(*player, Shoot, FireAnimationSpeed);
    }
}

void WeaponClips::takeIn() {
    if (Animation* player = Player("takeIn")) {
        PlayFromStart(*player, TakeIn, TakeInOutSpeed);
    }
}

void WeaponClips::takeOut() {
    if (Animation* player = Player("takeOut")) {
        PlayFromStart(*player, TakeOut, TakeInOutSpeed);
    }
}

Animation* WeaponClips::Player(const char* operation) {
    // Looked up on every call; callers must test the result for null.
    auto* player = GetComponent<Animation>();
    if (!player) {
        missing_.Report(*this, operation, "clip player (Animation) on the same object");
    }
    return player;
}

void WeaponClips::PlayFromStart(Animation& player, const std::string& clip, float speed) {
    AnimationState* state = player.State(clip);
    if (!state) {
        player.Play(clip);  // tells the clip player's log about the missing name
        return;
    }
    player.Rewind(clip);
    state->speed = speed;
    // Play alone would let a clip already running carry on, so rapid shots need the time set back.
    state->time = 0;
    player.Play(clip);
}
