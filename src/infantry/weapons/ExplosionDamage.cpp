/*
 * Applies one blast around its object as soon as it starts. BodiesInReach first reduces the
 * overlapping colliders to one entry per receiver, and Blast then walks that list twice, for
 * damage and for the push. Start reads isRemote through Blast, so whoever creates the explosion
 * has to set it before Start runs.
 */
#include "infantry/weapons/ExplosionDamage.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/MessageNames.h"

using namespace engine;

namespace {

constexpr float kUpwardsModifier = 3;  // lifts the push so bodies jump rather than slide

// One body in reach: its rigid body (null for an object without one), the object the damage
// goes to, and its colliders' nearest distance to the centre.
struct BodyInReach {
    Rigidbody* body;
    GameObject* receiver;
    float distance;
};

std::vector<BodyInReach> BodiesInReach(Vector3 centre, float radius, const Transform& self) {
    std::vector<BodyInReach> bodies;
    for (Collider* collider : Physics::OverlapSphere(centre, radius)) {
        // The explosion's own object and its children are left out, so it neither damages nor
        // pushes itself.
        if (collider->transform()->IsChildOf(self)) {
            continue;
        }
        Rigidbody* body = collider->attachedRigidbody();
        // Colliders of one rigid body share its object as receiver, which lets the search below
        // merge them.
        GameObject* receiver = body ? body->gameObject() : collider->gameObject();
        // Measured to the collider's bounds, not its exact shape; bounds that hold the centre give
        // 0.
        const float distance = Vector3::Distance(collider->bounds().ClosestPoint(centre), centre);
        auto same = std::find_if(bodies.begin(), bodies.end(), [&](const BodyInReach& known) {
            return known.receiver == receiver;
        });
        if (same == bodies.end()) {
            bodies.push_back({body, receiver, distance});
        } else {
            // Colliders of one body at 4 and 1 units leave 1, so the nearest part sets the damage.
            same->distance = std::min(same->distance, distance);
        }
    }
    return bodies;
}

}  // namespace

void ExplosionDamage::Fields(FieldVisitor& visitor) {
    FIELD(explosionRadius, AtLeast(0), "units");
    FIELD(explosionPower, AtLeast(0));
    FIELD(explosionDamage);
    FIELD(explosionTimeout, AtLeast(0), "s");
    FIELD(player1);
    STATE(isRemote);
}

float ExplosionDamage::Falloff(float distance, float radius) {
    // With radius 5, a distance of 2 is a share of 0.4 and leaves 0.6, or 60 of 100 damage.
    // Clamping keeps the result within 0..1, and a radius of 0 gives no damage instead of a
    // division by zero.
    const float share = radius > 0 ? Math::Clamp01(distance / radius) : 1.0f;
    return 1 - share;
}

void ExplosionDamage::Start() {
    Blast(transform()->position());
    gameObject()->scene()->Destroy(*gameObject(), explosionTimeout);
}

// Damage first, then the push, each body once however many colliders it has.
void ExplosionDamage::Blast(Vector3 centre) {
    const std::vector<BodyInReach> bodies = BodiesInReach(centre, explosionRadius, *transform());
    if (!isRemote) {
        for (const BodyInReach& reached : bodies) {
            const float damage = Falloff(reached.distance, explosionRadius) * explosionDamage;
            reached.receiver->SendMessageUpwards(game::Messages::ApplyDamage, damage, false);
        }
    }
    for (const BodyInReach& reached : bodies) {
        // Receivers without a rigid body take damage but have nothing to push.
        if (reached.body) {
            reached.body->AddExplosionForce(explosionPower, centre, explosionRadius,
                                            kUpwardsModifier);
        }
    }
}
