#include <cstdio>
// The character capsule's collide-and-slide Move, on Bullet's convex sweeps.

#include <algorithm>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/backend/BulletInternal.h"
#include "engine/physics/CharacterController.h"

namespace engine {
namespace {

constexpr int kMaxSlides = 4;      // planes one sweep pass slides along at most
constexpr float kMinMove = 1e-5f;  // m; shorter moves are not swept
// m past the skin still counted as touching: a capsule resting a skin above the ground meets
// it at exactly the skin, which rounding could miss.
constexpr float kTouchSlop = 1e-3f;
constexpr float kMinInto = 0.05f;  // below this share of the motion into a surface, no back-off
constexpr int kMaxPushOuts = 4;    // steps out of overlaps before a move
constexpr float kPenetrationSlop = 0.001f;  // m of overlap left alone
constexpr float kWallNormalY = 0.05f;       // surfaces whose normal rises less than this are walls
// Ground is judged a little way past a contact, seen from above: where the capsule touches the
// rounded edge of a step, the contact leans, but the step's top beyond it is flat.
constexpr float kProbeInset = 0.05f;  // m into the surface
constexpr float kProbeHeight = 0.5f;  // m above the contact
constexpr float kSameFace = 0.99f;    // cosine between normals of one flat face

enum class Pass { Up, Side, Down };

bool Blocks(const btCollisionObject* self, const btCollisionObject* other) {
    return other != self && other->hasContactResponse() && self->checkCollideWith(other) &&
           other->checkCollideWith(self);
}

// The nearest solid thing the capsule meets, start contacts included.
struct CapsuleSweep : btCollisionWorld::ConvexResultCallback {
    CapsuleSweep(const BulletWorld::Impl& world, const btCollisionObject* self)
        : world(world), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* found = world.ColliderAt(result.m_hitCollisionObject, child);
        if (!found) {
            return m_closestHitFraction;
        }
        collider = found;
        point = FromBullet(result.m_hitPointLocal);
        const btVector3& normalSeen = result.m_hitNormalLocal;
        normal = FromBullet(inWorld ? normalSeen
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          normalSeen);
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    const BulletWorld::Impl& world;
    const btCollisionObject* self;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
};

// The nearest solid surface a ray meets, for the capsule's own checks.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    const btCollisionObject* self;
};

// The deepest overlap of the capsule with something solid.
struct DeepestOverlap : btCollisionWorld::ContactResultCallback {
    explicit DeepestOverlap(const btCollisionObject* self) : self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* side0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // Bullet's normal points from the second object towards the first.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB);
            out = side0->getCollisionObject() == self ? normal : -normal;
        }
        return 0;
    }

    const btCollisionObject* self;
    float depth = -kPenetrationSlop;
    Vector3 out;  // unit direction that takes the capsule out
};

// One Move: sweeps the capsule up, sideways and down, gathering what it touched.
class CapsuleMove {
public:
    struct Touch {
        Collider* collider;
        Vector3 point;
        Vector3 normal;
        Vector3 direction;
        float moveLength;
        Pass pass;
    };

    // `touches` is the caller's list, filled by each Run.
    CapsuleMove(BulletWorld::Impl& world, btCollisionObject& self, const btConvexShape& shape,
                float skin, float walkableNormalY, std::vector<Touch>& touches)
        : touches(touches),
          world_(world),
          self_(self),
          shape_(shape),
          skin_(skin),
          walkableY_(walkableNormalY) {}

    Vector3 PushOut(Vector3 position) {
        for (int i = 0; i < kMaxPushOuts; ++i) {
            self_.setWorldTransform(ToBullet(position, Quaternion::identity()));
            DeepestOverlap overlap(&self_);
            world_.world.contactTest(&self_, overlap);
            if (overlap.out == Vector3::zero()) {
                break;
            }
            position += overlap.out * (-overlap.depth + kPenetrationSlop);
        }
        return position;
    }

    // m between the capsule at `position` and the ground right under it, up to its skin.
    float GroundGap(Vector3 position) const {
        Hit hit;
        const float reach = skin_ + kTouchSlop;
        return Sweep(position, Vector3::down(), reach, hit) ? hit.fraction * reach : skin_;
    }

    // The whole move from `start`: up, sideways, down. Lifted by `stepUp` first, it comes down
    // as far again, so it walks onto steps no higher than the lift.
    Vector3 Run(Vector3 start, Vector3 motion, float stepUp) {
        touches.clear();
        flags = CollisionFlags::None;
        stepRefused = false;
        stepping_ = stepUp > 0;
        // The lift is the step offset less the gap to the ground under its bottom.
        stepTop_ = start.y + Bottom() + stepUp;
        const float up = std::max(0.0f, motion.y);
        const float down = std::max(0.0f, -motion.y);
        Vector3 position = start;
        aboveCounts_ = up > 0;
        Slide(position, Vector3::up() * (up + stepUp), Pass::Up);
        const float stepUsed = std::max(0.0f, position.y - start.y - up);
        const Vector3 beforeSide = position;
        Slide(position, {motion.x, 0, motion.z}, Pass::Side);
        sideTravel = Vector3{position.x - beforeSide.x, 0, position.z - beforeSide.z}.magnitude();
        const size_t touchedBefore = touches.size();
        landed_ = false;
        slidOff_ = false;
        Slide(position, Vector3::down() * (stepUsed + down), Pass::Down);
        if (touches.size() == touchedBefore && up == 0) {
            // Not pressed down, it still stands on ground within its skin, across the contact:
            // on a step's edge that is further than a skin straight down.
            Vector3 probe = position;
            Slide(probe, Vector3::down() * skin_, Pass::Down);
        }
        // Sliding off a ledge too high is kept only when it put it on a step above where it
        // began.
        const bool climbed = !slidOff_ || position.y > start.y + kMinMove;
        stepRefused = stepping_ && touches.size() > touchedBefore && !(landed_ && climbed);
        return position;
    }

    std::vector<Touch>& touches;
    CollisionFlags flags = CollisionFlags::None;
    // Lifted for a step, it came down on something it cannot stand on (ground too steep, the
    // edge of a ledge too high) and found no step under it.
    bool stepRefused = false;
    float sideTravel = 0;  // m it got along the ground sideways

private:
    struct Hit {
        Collider* collider;
        float fraction;
        Vector3 point;
        Vector3 normal;
    };

    bool Sweep(Vector3 from, Vector3 direction, float distance, Hit& hit) const {
        CapsuleSweep sweep(world_, &self_);
        world_.world.convexSweepTest(&shape_, ToBullet(from, Quaternion::identity()),
                                     ToBullet(from + direction * distance, Quaternion::identity()),
                                     sweep);
        if (!sweep.collider) {
            return false;
        }
        hit = {sweep.collider, sweep.m_closestHitFraction, sweep.point, sweep.normal.normalized()};
        if (Vector3::Dot(hit.normal, direction) > 0) {
            hit.normal = -hit.normal;  // facing the capsule
        }
        return true;
    }

    // Moves by `motion`, sliding along what it meets; stops on walkable ground going down.
    void Slide(Vector3& position, Vector3 motion, Pass pass) {
        const float total = motion.magnitude();
        if (total < kMinMove) {
            return;
        }
        const Vector3 passDirection = motion / total;
        Vector3 remaining = motion;
        Vector3 previousPlane;
        float travelled = 0;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float length = remaining.magnitude();
            if (length < kMinMove) {
                return;
            }
            const Vector3 direction = remaining / length;
            Hit hit;
            // Looking a skin further finds what is within the skin as touching.
            if (!Sweep(position, direction, length + skin_ + kTouchSlop, hit)) {
                position += remaining;
                return;
            }
            const float reach = hit.fraction * (length + skin_ + kTouchSlop);
            const float into = -Vector3::Dot(direction, hit.normal);
            const float backOff = into > kMinInto ? skin_ / into : reach;
            const float moved = Math::Clamp(reach - backOff, 0.0f, length);
            position += direction * moved;
            travelled += moved;
            Vector3 beyond;
            const bool overGround = hit.normal.y > kWallNormalY && SurfaceBeyond(hit, beyond);
            const bool walkableFace = hit.normal.y >= walkableY_;
            const bool onFace = overGround && Vector3::Dot(beyond, hit.normal) > kSameFace;
            // Sideways, only a face it can walk up lifts it; the edge of a ledge stops it. Coming
            // down, it stands on such a face, or on an edge whose top it could walk on.
            const bool walkable = pass == Pass::Side
                                      ? walkableFace && onFace
                                      : walkableFace || (overGround && beyond.y >= walkableY_);
            // Standing on an edge, its ground is the top beyond it, not the leaning contact.
            Hit reported = hit;
            if (pass == Pass::Down && walkable && !walkableFace) {
                reported.normal = beyond;
            }
            Touched(reported, passDirection, travelled, pass, walkable);
            if (pass == Pass::Up) {
                return;
            }
            if (pass == Pass::Down) {
                // After a lift, the edge of a ledge higher than the step is no place to stand:
                // it slides off it, down onto the step below if it reaches one.
                const bool tooHigh = stepping_ && !onFace && hit.point.y > stepTop_;
                slidOff_ = slidOff_ || tooHigh;
                if (walkable && !tooHigh) {
                    landed_ = true;
                    return;
                }
                if (stepping_ && !walkable) {
                    return;  // lifted, it would creep up ground too steep to walk
                }
            }
            // Going sideways, ground too steep to walk and ceilings act as walls.
            Vector3 plane = hit.normal;
            if (pass == Pass::Side && !walkable) {
                plane = Vector3{plane.x, 0, plane.z}.normalized();
                if (plane == Vector3::zero()) {
                    return;
                }
            }
            remaining = direction * (length - moved);
            remaining -= plane * Vector3::Dot(remaining, plane);
            if (previousPlane != Vector3::zero() && Vector3::Dot(remaining, previousPlane) < 0) {
                const Vector3 crease = Vector3::Cross(previousPlane, plane).normalized();
                remaining = crease * Vector3::Dot(remaining, crease);
            }
            previousPlane = plane;
        }
    }

    // m from the capsule's centre down to its lowest point (negative).
    float Bottom() const {
        btVector3 low, high;
        shape_.getAabb(btTransform::getIdentity(), low, high);
        return low.y();
    }

    // The normal of the ground just past the contact, seen from above; false when none.
    bool SurfaceBeyond(const Hit& hit, Vector3& normal) const {
        const Vector3 inward = Vector3{-hit.normal.x, 0, -hit.normal.z}.normalized();
        const Vector3 from = hit.point + inward * kProbeInset + Vector3::up() * kProbeHeight;
        const btVector3 start = ToBullet(from);
        const btVector3 end = ToBullet(from + Vector3::down() * (2 * kProbeHeight));
        SolidRay ray(&self_, start, end);
        world_.world.rayTest(start, end, ray);
        normal = FromBullet(ray.m_hitNormalWorld).normalized();
        return ray.hasHit();
    }

    void Touched(const Hit& hit, Vector3 direction, float travelled, Pass pass, bool walkable) {
        switch (pass) {
            case Pass::Up:
                flags |= aboveCounts_ ? CollisionFlags::Above : CollisionFlags::None;
                break;
            case Pass::Side:
                flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
                break;
            case Pass::Down:
                flags |= CollisionFlags::Below;
                break;
        }
        const bool known = std::any_of(touches.begin(), touches.end(), [&](const Touch& touch) {
            return touch.collider == hit.collider && touch.pass == pass;
        });
        if (!known) {
            touches.push_back({hit.collider, hit.point, hit.normal, direction, travelled, pass});
        }
    }

    BulletWorld::Impl& world_;
    btCollisionObject& self_;
    const btConvexShape& shape_;
    float skin_;
    float walkableY_;
    bool aboveCounts_ = false;
    bool stepping_ = false;
    bool landed_ = false;   // the down pass ended on ground it stands on
    bool slidOff_ = false;  // the down pass slid off the edge of a ledge too high
    float stepTop_ = 0;     // m, the highest ledge edge a lifted move may come down on
};

}  // namespace

PhysicsEntry* BulletWorld::Impl::ControllerEntry(CharacterController& controller) {
    if (!synced) {
        Sync();
    }
    ColliderPlacement placed;
    std::string problem;
    const bool live = controller.enabled && controller.gameObject()->activeInHierarchy();
    if (live && !controller.Place(placed, problem)) {
        Report(controller, problem);
    } else if (live) {
        controller.problemReported_ = false;
    }
    PhysicsEntry* entry = controller.physicsEntry_;
    if (!live || !problem.empty()) {
        if (entry) {
            Remove(entry);
        }
        return nullptr;
    }
    if (!entry) {
        return AddStatic(controller, placed, PhysicsEntry::Kind::Controller);
    }
    UpdateStatic(*entry, placed);  // the size may have changed since the last step
    return entry;
}

CollisionFlags BulletWorld::Impl::Move(CharacterController& controller, Vector3 motion) {
    PhysicsEntry* entry = ControllerEntry(controller);
    if (!entry) {
        return controller.collisionFlags_;
    }
    Transform& frame = *controller.transform();
    const Vector3 offset = entry->position - frame.position();  // capsule centre to origin
    const Vector3 start = entry->position;
    const float walkableY =
        std::cos(Math::Clamp(controller.slopeLimit, 0.0f, 90.0f) * Math::Deg2Rad);
    const float skin = std::max(controller.skinWidth, kMinMove);
    const auto& shape = static_cast<const btConvexShape&>(*entry->shape.shape);
    // A receiver of the touches below may move a capsule in turn: each move takes its own lists.
    static ScratchLists<CapsuleMove::Touch> touchLists;
    const ScratchLists<CapsuleMove::Touch>::Lease plainTouches(touchLists);
    const ScratchLists<CapsuleMove::Touch>::Lease liftedTouches(touchLists);
    CapsuleMove plain(*this, *entry->object, shape, skin, walkableY, *plainTouches);
    CapsuleMove lifted(*this, *entry->object, shape, skin, walkableY, *liftedTouches);
    CapsuleMove* move = &plain;
    const Vector3 from = plain.PushOut(start);
    const float sideways = Vector3{motion.x, 0, motion.z}.magnitude();
    Vector3 to = from;
    // A move too short to sweep leaves it touching what it touched: a motor's tiny correction
    // does not take it off the ground.
    if (motion.magnitude() >= kMinMove) {
        to = plain.Run(from, motion, 0);
        // Held back on the ground, it tries again lifted by the step offset (less the gap it
        // floats by), and keeps that if it gets further on something it stands on.
        const bool held = sideways >= kMinMove && plain.sideTravel < sideways - kMinMove;
        if (held && controller.isGrounded() && motion.y <= 0 && controller.stepOffset > 0) {
            const float stepUp = std::max(0.0f, controller.stepOffset - lifted.GroundGap(from));
            const Vector3 liftedTo = lifted.Run(from, motion, stepUp);
            if (!lifted.stepRefused && lifted.sideTravel > plain.sideTravel + kMinMove) {
                to = liftedTo;
                move = &lifted;
            }
        }
        controller.collisionFlags_ = move->flags;
    }

    entry->position = to;
    entry->object->setWorldTransform(ToBullet(to, Quaternion::identity()));
    world.updateSingleAabb(entry->object.get());
    frame.SetPosition(to - offset);
    const float deltaTime = Time::deltaTime();
    controller.velocity_ = deltaTime > 0 ? (to - start) / deltaTime : Vector3::zero();

    for (const CapsuleMove::Touch& touch : move->touches) {
        Collider* collider = touch.collider;
        ControllerColliderHit hit;
        hit.controller = &controller;
        hit.collider = collider;
        hit.rigidbody = RigidbodyOf(*collider);
        hit.transform = collider->transform();
        hit.gameObject = collider->gameObject();
        hit.point = touch.point;
        hit.normal = touch.normal;
        hit.moveDirection = touch.direction;
        hit.moveLength = touch.moveLength;
        SendToBehaviours(controller, [&](Behaviour& b) { b.OnControllerColliderHit(hit); });
    }
    return controller.collisionFlags_;
}

}  // namespace engine
