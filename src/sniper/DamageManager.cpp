#include "sniper/DamageManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animation.h"
#include "game/MessageNames.h"

using namespace engine;

namespace {
constexpr const char* kDeathClip = "Death";
constexpr int kHeadSuffix = 2;
constexpr int kHeadScoreMult = 5;
}  // namespace

void DamageManager::Fields(FieldVisitor& visitor) {
    FIELD(deadbody);
    FIELD(hitsound);
    FIELD(hp);
    FIELD(Score);
    STATE(distancedamage);
    STATE(anim);
    STATE(isdead);
}

void DamageManager::Operations(OperationList<DamageManager>& operations) {
    operations.Add(game::Messages::ApplyDamage,
                   static_cast<void (DamageManager::*)(int, Vector3, float, int)>(
                       &DamageManager::ApplyDamage));
}

void DamageManager::Start() {
    anim.Reset(GetComponent<Animation>());
}

// A character left at or below 0 by the three-argument form dies here.
void DamageManager::Update() {
    if (hp <= 0) {
        Death(Random::Range(0, static_cast<int>(deadbody.size())));
    }
}

void DamageManager::ApplyDamage(int damage, Vector3 /*velosity*/, float distance, int suffix) {
    if (hp < 1) {
        return;
    }
    hp -= damage;
    distancedamage = distance;
    if (hp <= 0) {
        Death(suffix);
    }
}

void DamageManager::ApplyDamage(int damage, Vector3 /*velosity*/, float distance) {
    if (hp < 1) {
        return;
    }
    hp -= damage;
    distancedamage = distance;
}

// A character dies once: the clip plays and the points are reported a single time, not again
// in every frame its hit points stay at or below 0.
void DamageManager::Death(int suffix) {
    if (isdead) {
        return;
    }
    isdead = true;
    if (anim) {
        anim->Play(kDeathClip);
    }
    const int points = suffix == kHeadSuffix ? Score * kHeadScoreMult : Score;
    Log::Info("DamageManager: ", gameObject()->name, " killed for ", points, " points at ",
              distancedamage, " m");
}
