/*
 * Carries out what a processed bullet hit does to the struck part. In a damaging receiver the
 * order is damage to the character's damage manager, then a hit sound, then the base receiver's
 * decal; a plain receiver leaves just the decal. Sound and decal are separate objects, each
 * destroyed on its own timer.
 */
#include "sniper/Qk_BulletHiter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "sniper/DamageManager.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_SoundOnHit.h"

using namespace engine;

namespace {
constexpr const char* kSoundObjectName = "SoundHit";
constexpr float kSoundLifeTime = 3;    // s
constexpr float kHitSoundReach = 160;  // m: beyond the farthest target of the missions
constexpr float kDecalDrop = 0.2f;     // the decal faces along the shot, tipped down this much
}  // namespace

void Qk_BulletHiter::Fields(FieldVisitor& visitor) {
    FIELD(ParticleHit);
    FIELD(ParticleFlow);
    FIELD(ParticleLifeTime);
    FIELD(ParticleParticleFlowLifeTime);
    FIELD(RootObject);
    FIELD(DecayFX);
    FIELD(DecayDuration);
    FIELD(Sounds);
}

void Qk_BulletHiter::Awake() {
    // A root set by the designer is kept. The fallback is filled in Awake because
    // DamagingBulletHiter::Start looks for the damage manager on RootObject.
    if (!RootObject) {
        RootObject.Reset(transform()->root()->gameObject());
    }
}

void Qk_BulletHiter::OnHit(RaycastHit hit, Qk_Bullet* bullet) {
    if (!DecayFX) {
        return;
    }
    GameObject* decal = Instantiate(*DecayFX, hit.point, Quaternion::identity());
    if (!decal) {
        return;
    }
    // For a level shot this is one unit forward and 0.2 down, so the decal tips about 11 degrees
    // below the line of flight.
    const Vector3 facing = bullet->transform()->forward() - kDecalDrop * Vector3::up();
    decal->transform()->SetRotation(Quaternion::LookRotation(facing));
    Destroy(decal, DecayDuration);
}

void Qk_BulletHiter::PlayHitSound(Vector3 point) {
    GameObject* sound = SceneManager::GetActiveScene().CreateObject(kSoundObjectName);
    sound->transform()->SetPosition(point);
    auto* player = sound->AddComponent<Qk_SoundOnHit>();
    // Heard from where the bullet struck, at full volume as far out as a mission's targets
    // stand, so the player at the post hears what the shot met.
    player->audiosource->spatialBlend = 1;
    player->audiosource->minDistance = kHitSoundReach;
    // Set after AddComponent yet still in time, because the component first reads its clips in
    // Start.
    player->Sounds = Sounds;
    Destroy(sound, kSoundLifeTime);
}

void DamagingBulletHiter::Fields(FieldVisitor& visitor) {
    Qk_BulletHiter::Fields(visitor);
    FIELD(Suffix);
    FIELD(DamageMult);
    FIELD(damageManage);
}

void DamagingBulletHiter::Start() {
    if (!damageManage && RootObject) {
        damageManage.Reset(RootObject->GetComponent<DamageManager>());
    }
}

void DamagingBulletHiter::OnHit(RaycastHit hit, Qk_Bullet* bullet) {
    // Measured from the firing point, not from where the bullet was a step ago.
    const float distance = Vector3::Distance(bullet->pointShoot, hit.point);
    // Without a manager the hit still sounds and leaves its decal.
    if (damageManage) {
        const int damage = Math::SaturatedInt(static_cast<float>(bullet->Damage) * DamageMult);
        const Vector3 force = bullet->transform()->forward() * static_cast<float>(bullet->HitForce);
        damageManage->ApplyDamage(damage, force, distance, Suffix);
    }
    PlayHitSound(hit.point);
    Qk_BulletHiter::OnHit(hit, bullet);
}
