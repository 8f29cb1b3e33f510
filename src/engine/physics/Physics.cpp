/*
 * Checks the arguments of physics queries and settings, then forwards them to the simulation of
 * the current physics world. Casts pass through Ray, which also rewrites direction and reach into
 * the form handed on, and then through Simulation, which finds the world. When either step fails,
 * the query reports no hit or an empty list instead of an error. Gravity is the one piece of state
 * kept here, so it can be set with no world present.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/backend/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Infinite reach is this long (m): beyond any level, short enough for single precision.
constexpr float kMaxQueryDistance = 10000;

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The simulation queries run in; null, with one warning, when there is none.
BulletWorld* Simulation() {
    if (PhysicsWorld::Current() && Engine::Current()) {
        return &PhysicsWorld::Current()->simulation();
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("physics: no physics world exists; queries find nothing");
    }
    return nullptr;
}

// A usable ray: finite origin, a direction with length, a positive reach (clamped).
bool Ray(Vector3 origin, Vector3& direction, float& maxDistance) {
    // The negated comparison also rejects a reach that is not a number, which `maxDistance <= 0`
    // would let through.
    if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0)) {
        return false;
    }
    // Changes the caller's variable: (0, 0, 5) becomes (0, 0, 1), so the reach stays in metres
    // whatever length was passed in.
    direction = direction.normalized();
    // The default infinite reach becomes 10000 here.
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    // A direction without usable length comes out of normalizing as zero and is refused.
    return direction != Vector3::zero();
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                      int layerMask) {
    // The ray is checked first, so bad arguments neither build a simulation nor use up the single
    // warning. The order also matters for the call below, which relies on the adjusted direction
    // and reach.
    BulletWorld* world = Ray(origin, direction, maxDistance) ? Simulation() : nullptr;
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    return Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask);
    return hits;
}

void Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                         float maxDistance, int layerMask) {
    // Emptied before any check, so a refused ray cannot leave the hits of an earlier cast in the
    // list.
    hits.clear();
    if (BulletWorld* world = Ray(origin, direction, maxDistance) ? Simulation() : nullptr) {
        world->RaycastAll(origin, direction, maxDistance, layerMask, hits);
    }
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                         float maxDistance, int layerMask) {
    // A sphere is a capsule whose two cap centres coincide.
    return CapsuleCast(origin, origin, radius, direction, hit, maxDistance, layerMask);
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          RaycastHit* hit, float maxDistance, int layerMask) {
    // Ray covers only point1, the direction and the reach, so the other end and the radius are
    // tested here. An infinite radius passes the comparison with zero and needs its own test.
    if (!IsFinite(point2) || !(radius > 0) || !std::isfinite(radius) ||
        !Ray(point1, direction, maxDistance)) {
        return false;
    }
    BulletWorld* world = Simulation();
    return world &&
           world->SphereCast(point1, point2, radius, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> colliders;
    if (!IsFinite(position) || !(radius > 0) || !std::isfinite(radius)) {
        return colliders;
    }
    if (BulletWorld* world = Simulation()) {
        world->OverlapSphere(position, radius, layerMask, colliders);
    }
    return colliders;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (BulletWorld* world = Simulation()) {
        world->IgnoreCollision(a, b, ignore);
    }
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    BulletWorld* world = Simulation();
    return world && world->IsIgnored(a, b);
}

void Physics::SetGravity(Vector3 gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("physics: gravity that is not a number ignored");
        return;
    }
    // Stored before looking for a world, so the value is kept even when none exists yet.
    gravity_ = gravity;
    // Tested directly, not through Simulation(), so setting gravity early does not log the warning
    // about queries or spend it.
    if (PhysicsWorld::Current() && Engine::Current()) {
        PhysicsWorld::Current()->simulation().SetGravity(gravity);
    }
}

void Physics::SyncTransforms() {
    if (BulletWorld* world = Simulation()) {
        world->Sync();
    }
}

}  // namespace engine
