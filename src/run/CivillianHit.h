#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/physics/Contacts.h"
#include "game/HitReceiver.h"

namespace engine {
class Animation;
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

// Hit receiver on a civilian: the first hit stops its walk, plays "death01", shows the blood
// effect when the blood setting is on, loses the level and removes the civilian 3 s later.
// Tags its own object "Civillian" at start.
class CivillianHit : public engine::Behaviour, public game::HitReceiver {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<CivillianHit>& operations);

    void Start() override;

    // Called by the sniper bullet on the struck civilian; only the first call acts.
    bool OnHit(const engine::RaycastHit& hit) override;

    // Designer fields
    engine::Ref<engine::GameObject> blood;  // template of the blood effect

    // Runtime state
    engine::Ref<engine::Animation> anim;       // own animation, found at start
    bool isdead = false;                       // hit handled
    engine::Ref<engine::Rigidbody> rb;         // added at start: kinematic, no gravity
    engine::Ref<engine::CapsuleCollider> cac;  // own capsule, radius 0.35 from start on

private:
    // Clones the blood effect at the hit point for 2.5 s.
    void ShowBlood(engine::Vector3 point);

    engine::MissingReference missing_{"CivillianHit"};
};
