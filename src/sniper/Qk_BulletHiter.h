#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Contacts.h"

namespace engine {
class GameObject;
}

class DamageManager;
class Qk_Bullet;

// The hit receiver of a part the sniper bullet can strike: impact and trail effect templates,
// a decal, hit sounds, and the root object where the character's damage manager sits. The
// head, body and plain receivers derive from it.
class Qk_BulletHiter : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Awake() override;

    // Called by the bullet for each processed hit on this part.
    virtual void OnHit(engine::RaycastHit hit, Qk_Bullet* bullet);

    // Designer fields
    engine::Ref<engine::GameObject> ParticleHit;   // impact effect template
    engine::Ref<engine::GameObject> ParticleFlow;  // trail that travels on with the bullet
    float ParticleLifeTime = 5;                    // s
    float ParticleParticleFlowLifeTime = 5;        // s
    engine::Ref<engine::GameObject> RootObject;    // top of the part's hierarchy by default
    engine::Ref<engine::GameObject> DecayFX;       // decal or dust at the hit point
    float DecayDuration = 10;                      // s
    std::vector<engine::AssetRef<engine::AudioClip>> Sounds;  // one picked per hit

protected:
    // A short-lived "SoundHit" object at the point that plays one of Sounds.
    void PlayHitSound(engine::Vector3 point);
};

// A receiver that passes the hit on to the character's damage manager: the shared part of
// the head and body receivers, which differ only in their defaults.
class DamagingBulletHiter : public Qk_BulletHiter {
public:
    DamagingBulletHiter(int suffix, float damageMult) : Suffix(suffix), DamageMult(damageMult) {}

    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;

    void OnHit(engine::RaycastHit hit, Qk_Bullet* bullet) override;

    // Designer fields
    int Suffix;        // what the damage manager is told was struck: 2 head, 0 body
    float DamageMult;  // times the bullet's Damage
    engine::Ref<DamageManager> damageManage;  // else the one on RootObject, at start
};
