#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

// The hit points of a character, on its root object. Damage from the head and body receivers
// lowers them; at 0 the character dies once: the "Death" clip plays and its points are
// reported (five times the Score for a head).
class DamageManager : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<DamageManager>& operations);

    void Start() override;
    void Update() override;

    // Called by the head and body receivers. The force is not used.
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance, int suffix);
    // Subtracts only; no death step.
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance);

    // Designer fields
    std::vector<engine::Ref<engine::GameObject>> deadbody;      // only its length is read
    std::vector<engine::AssetRef<engine::AudioClip>> hitsound;  // nothing reads it
    int hp = 100;
    int Score = 10;  // points of a kill; five times this for a head

    // Runtime state
    float distancedamage = 0;             // m, distance of the last damage
    engine::Ref<engine::Animation> anim;  // own, found at start
    bool isdead = false;

private:
    void Death(int suffix);
};
