/*
 * Answers ray, sweep and overlap queries by running Bullet's own tests with result collectors.
 * Each BulletWorld method builds a collector and hands it to Bullet, which calls addSingleResult
 * with what it meets; the collector asks ColliderAt for the live collider and skips the result
 * when there is none. For rays and sweeps, m_closestHitFraction tells Bullet how much of the path
 * is still worth testing. PairFilter plays no part here, so triggers and character capsules are
 * found like solid colliders when their layer is in the mask.
 */
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/backend/BulletInternal.h"

namespace engine {
namespace {

// Bullet's default ray test against convex shapes errs by up to a centimetre; this one stays
// within a millimetre.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Which child of a compound (a rigid body's colliders) a query result names; -1 when none.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    // Bullet puts a compound child's number in the triangle field. For a static mesh it holds a
    // real triangle number, which ColliderAt ignores.
    return info ? info->m_triangleIndex : -1;
}

Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorld) {
    return FromBullet(inWorld ? normal : object->getWorldTransform().getBasis() * normal);
}

// Collects ray hits: every one, or only the nearest.
struct RayHits : btCollisionWorld::RayResultCallback {
    RayHits(const BulletWorld::Impl& world, Vector3 origin, Vector3 direction, float length,
            int layerMask, bool nearestOnly, std::vector<RaycastHit>& hits)
        : world(world),
          origin(origin),
          direction(direction),
          length(length),
          nearestOnly(nearestOnly),
          hits(hits) {
        // The query belongs to all groups, so the layer mask alone decides. An object on layer 3
        // has group 8: mask 8 finds it, mask 4 passes it by.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
        m_flags = kRayFlags;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        Collider* collider =
            world.ColliderAt(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        // A switched-off collider must not shorten the ray, or it would hide what lies behind it.
        if (!collider) {
            return m_closestHitFraction;
        }
        // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 20 is a distance of 5.
        // This is in world units only if direction has length 1.
        const float distance = result.m_hitFraction * length;
        RaycastHit hit = world.MakeHit(
            collider, result.m_collisionObject, origin + direction * distance,
            WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, inWorld), distance);
        m_collisionObject = result.m_collisionObject;
        if (!nearestOnly) {
            // A mesh is crossed at each of its faces: keep the nearest.
            const auto known = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) {
                return h.collider == collider;
            });
            if (known == hits.end()) {
                hits.push_back(hit);
            } else if (hit.distance < known->distance) {
                *known = hit;
            }
            return m_closestHitFraction;  // stays 1: the ray goes on
        }
        // Bullet reports only hits nearer than m_closestHitFraction, so a later hit can replace
        // the earlier one unchecked, and lowering the fraction cuts off all that is farther.
        hits.assign(1, hit);
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    const BulletWorld::Impl& world;
    Vector3 origin;
    Vector3 direction;
    float length;
    bool nearestOnly;
    std::vector<RaycastHit>& hits;
};

// The nearest hit of a swept sphere or capsule, leaving out what it starts inside of.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    NearestSweep(const BulletWorld::Impl& world, int layerMask) : world(world) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
        // A fraction of 0 means the shape already overlaps this object at the start. Keeping the
        // closest fraction as it was lets the sweep go on to what lies ahead.
        if (result.m_hitFraction <= 0) {
            return m_closestHitFraction;
        }
        Collider* found =
            world.ColliderAt(result.m_hitCollisionObject, ChildIndex(result.m_localShapeInfo));
        if (!found) {
            return m_closestHitFraction;
        }
        collider = found;
        object = result.m_hitCollisionObject;
        point = FromBullet(result.m_hitPointLocal);  // a world point for sweeps
        normal = WorldNormal(object, result.m_hitNormalLocal, inWorld);
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    const BulletWorld::Impl& world;
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    Vector3 point;
    Vector3 normal;
};

// Colliders that touch a probe shape.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const BulletWorld::Impl& world, const btCollisionObject* probe, int layerMask,
             std::vector<Collider*>& found)
        : world(world), probe(probe), found(found) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = layerMask;
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* side0, int,
                             int index0, const btCollisionObjectWrapper* side1, int,
                             int index1) override {
        // The probe can be on either side of a contact. The child index goes with the other side;
        // when the contact has none (-1), the wrapper's own index stands in.
        const bool probeFirst = side0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? side1 : side0;
        const int index = probeFirst ? index1 : index0;
        Collider* collider =
            world.ColliderAt(other->getCollisionObject(), index >= 0 ? index : other->m_index);
        if (collider && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0;
    }

    const BulletWorld::Impl& world;
    const btCollisionObject* probe;
    std::vector<Collider*>& found;
};

}  // namespace

// Returns false and leaves *hit alone when nothing is met; hit may be null if only the answer
// matters.
bool BulletWorld::Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask,
                          RaycastHit* hit) const {
    std::vector<RaycastHit> hits;
    RayHits nearest(*impl_, origin, direction, distance, layerMask, true, hits);
    impl_->world.rayTest(ToBullet(origin), ToBullet(origin + direction * distance), nearest);
    if (hits.empty()) {
        return false;
    }
    if (hit) {
        *hit = hits.front();
    }
    return true;
}

// Adds to hits without clearing it, one entry per collider, in the order Bullet finds them and not
// by distance. A collider already in the list is replaced only by a nearer hit.
void BulletWorld::RaycastAll(Vector3 origin, Vector3 direction, float distance, int layerMask,
                             std::vector<RaycastHit>& hits) const {
    RayHits all(*impl_, origin, direction, distance, layerMask, false, hits);
    impl_->world.rayTest(ToBullet(origin), ToBullet(origin + direction * distance), all);
}

bool BulletWorld::SphereCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                             float distance, int layerMask, RaycastHit* hit) const {
    // A capsule along the line from point1 to point2, or a sphere when they meet.
    const Vector3 axis = point2 - point1;
    // Bullet's capsule height runs between the centres of the caps. Points 2 apart with radius 0.5
    // give a segment of 2 and a full length of 3.
    const float segment = axis.magnitude();
    const btCapsuleShape capsule(radius, segment);
    const btSphereShape sphere(radius);
    const btConvexShape& shape = segment > 0 ? static_cast<const btConvexShape&>(capsule) : sphere;
    const Vector3 middle = (point1 + point2) * 0.5f;
    // Bullet's plain capsule stands along Y, so it is turned from up onto the axis. Both ends of
    // the sweep use the same turn, so the shape only slides.
    const Quaternion turn = Quaternion::FromToRotation(Vector3::up(), axis);
    NearestSweep nearest(*impl_, layerMask);
    impl_->world.convexSweepTest(&shape, ToBullet(middle, turn),
                                 ToBullet(middle + direction * distance, turn), nearest);
    if (!nearest.collider) {
        return false;
    }
    if (hit) {
        Vector3 normal = nearest.normal;
        if (Vector3::Dot(normal, direction) > 0) {
            normal = -normal;  // facing the caster
        }
        *hit = impl_->MakeHit(nearest.collider, nearest.object, nearest.point, normal,
                              nearest.m_closestHitFraction * distance);
    }
    return true;
}

void BulletWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                std::vector<Collider*>& colliders) const {
    btSphereShape sphere(radius);
    // The probe never joins the world; contactTest needs just its shape and pose. Results are
    // added to colliders without clearing it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(position, Quaternion::identity()));
    Overlaps overlaps(*impl_, &probe, layerMask, colliders);
    impl_->world.contactTest(&probe, overlaps);
}

}  // namespace engine
