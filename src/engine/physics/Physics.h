#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Vector3.h"
#include "engine/physics/Contacts.h"

namespace engine {

class Collider;

// Queries and settings of the physics world of the loaded scene. Queries see the colliders
// where the last physics step placed them (SyncTransforms brings them up to date at once);
// colliders switched off or destroyed since are never reported. Every query hits triggers
// too; casts leave out the colliders they start inside of. A direction need not be unit
// length; a zero or not-a-number argument finds nothing.
class Physics {
public:
    // Layer masks: bit n stands for layer n. Layer 2, "Ignore Raycast", holds zones that must
    // not stop rays, so the default leaves it out.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    // The nearest hit of the ray within maxDistance (m); `hit` may be null.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr,
                        float maxDistance = Math::Infinity, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                        int layerMask = kDefaultRaycastLayers);
    // Every collider the ray crosses within maxDistance, one hit each, in no particular order.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Math::Infinity,
                                              int layerMask = kDefaultRaycastLayers);
    // The same into `hits`, emptied first: a caller that casts every step keeps one list, which
    // stops allocating once it has grown to the most hits of a ray.
    static void RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                           float maxDistance = Math::Infinity,
                           int layerMask = kDefaultRaycastLayers);
    // The first collider a sphere of `radius` (m) meets when swept along the direction.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                           float maxDistance = Math::Infinity,
                           int layerMask = kDefaultRaycastLayers);
    // The same for a capsule whose cap centres are point1 and point2.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                            RaycastHit* hit, float maxDistance = Math::Infinity,
                            int layerMask = kDefaultRaycastLayers);
    // Every collider that overlaps or touches the sphere, each once.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                int layerMask = kAllLayers);

    // Makes the two colliders pass through each other (or not), until either is destroyed or
    // the scene changes. Colliders that share a rigid body take the whole body with them.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // m/s², kept across scene loads.
    static Vector3 gravity() { return gravity_; }
    static void SetGravity(Vector3 gravity);

    // Places every collider and body where its transform is now, at once.
    static void SyncTransforms();

private:
    static inline Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
