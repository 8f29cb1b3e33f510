#pragma once

// The backend's own view of the Bullet world: shared by the Bullet*.cpp files only.

#include <btBulletDynamicsCommon.h>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/backend/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class Behaviour;
class GameObject;

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Both use the same component order and product, so the numbers carry over as they are.
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Bullet filter group of a layer: queries pick layers by these bits.
inline int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

// A Bullet shape made from a collider's shape, with the data it points into.
struct BuiltShape {
    ColliderShape from;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const TriangleMesh> mesh;  // keeps the triangles alive
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> unscaledMesh;  // `shape` scales it
};

// For a mesh shape, `mesh` is the mesh that shape.mesh points into; the result keeps it alive.
BuiltShape BuildShape(const ColliderShape& shape, std::shared_ptr<const TriangleMesh> mesh);

// One Bullet collision object and what it stands for:
//   Static: one collider that follows its transform (with no rigid body, a mesh, or a trigger,
//           which follows its carrier's body after each step);
//   Body: a rigid body, its colliders the children of one compound shape;
//   Controller: a character capsule, moved by Move.
struct PhysicsEntry {
    enum class Kind { Static, Body, Controller };
    struct Child {
        Ref<Collider> collider;
        BuiltShape shape;
        Vector3 localPosition;  // of the shape's centre in the body's frame
        Quaternion localRotation;
    };

    Kind kind = Kind::Static;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a Body
    int layer = 0;

    // Static and Controller
    Ref<Collider> collider;
    BuiltShape shape;
    Vector3 position;  // pose last given to Bullet
    Quaternion rotation;
    bool isTrigger = false;
    Ref<Rigidbody> carrier;  // the body a trigger rides on

    // Body
    Ref<Rigidbody> body;
    std::vector<Child> children;
    std::unique_ptr<btCompoundShape> compound;
    bool rebuild = true;  // children or mass settings changed since the body was made
    float builtMass = 0;
    bool builtKinematic = false;
    Vector3 writtenPosition;  // pose last written to the transform (or read at creation)
    Quaternion writtenRotation;
    Vector3 stepStartVelocity;  // m/s, before the current step's impacts

    btRigidBody* rigidBody() const { return static_cast<btRigidBody*>(object.get()); }
};

// Two colliders that touch or overlap, by identity; `a` and `b` keep them apart from any new
// collider that later takes a dead one's address.
struct ColliderPair {
    Ref<Collider> a;
    Ref<Collider> b;
};

struct PairKey {
    const Collider* first;
    const Collider* second;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& key) const {
        return std::hash<const void*>()(key.first) * 31 ^ std::hash<const void*>()(key.second);
    }
};
inline PairKey KeyOf(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}
using PairSet = std::unordered_set<PairKey, PairKeyHash>;

// Only pairs with a moving solid body get contacts from Bullet; triggers and character
// capsules are checked by queries of their own.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

struct BulletWorld::Impl {
    explicit Impl(Scene& scene);
    ~Impl();

    // Sync
    void Sync();
    void PruneDead();
    bool SyncBodies();
    void SyncColliders(bool attachmentsChanged);
    void SyncCollider(Collider& collider, bool attachmentsChanged);
    void UpdateBody(PhysicsEntry& entry);
    void ApplyForces(PhysicsEntry& entry, float deltaTime);
    // One warning line per collider and problem.
    void Report(Collider& collider, const std::string& problem);

    // Entries
    PhysicsEntry* AddStatic(Collider& collider, const ColliderPlacement& placed,
                            PhysicsEntry::Kind kind);
    void UpdateStatic(PhysicsEntry& entry, const ColliderPlacement& placed);
    PhysicsEntry* AddBody(Rigidbody& body);
    void AddChild(PhysicsEntry& body, Collider& collider, const ColliderPlacement& placed);
    void UpdateChild(PhysicsEntry& body, PhysicsEntry::Child& child,
                     const ColliderPlacement& placed);
    void RebuildBody(PhysicsEntry& entry);
    void Detach(Collider& collider);
    void Remove(PhysicsEntry* entry);
    void AddToWorld(PhysicsEntry& entry);
    void RemoveFromWorld(PhysicsEntry& entry);
    void ApplyIgnores(PhysicsEntry& entry);
    PhysicsEntry* EntryOf(const Collider& collider) const { return collider.physicsEntry_; }

    // Step
    void Step(float deltaTime);
    void WriteBack();
    void SendTriggerCallbacks();
    void SendCollisionCallbacks();

    // Queries
    // The live collider a Bullet hit stands for (child `index` of a body), or null.
    Collider* ColliderAt(const btCollisionObject* object, int index) const;
    Rigidbody* BodyOf(const btCollisionObject* object) const;
    static Rigidbody* BodyOf(const PhysicsEntry& entry);
    Rigidbody* RigidbodyOf(const Collider& collider) const;
    Vector3 VelocityOf(const Collider& collider) const;  // m/s at the start of the step
    RaycastHit MakeHit(Collider* collider, const btCollisionObject* object, Vector3 point,
                       Vector3 normal, float distance) const;
    bool IsIgnored(const Collider& a, const Collider& b) const;

    // Room made up front for contacts and the algorithms that find them: a quarter of Bullet's
    // own default, more than a level's crowd touches at once; beyond it Bullet takes more from the
    // heap as it goes.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 1024;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return sizes;
    }

    // Character capsule
    CollisionFlags Move(CharacterController& controller, Vector3 motion);
    PhysicsEntry* ControllerEntry(CharacterController& controller);

    Scene& scene;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;  // in the order they joined
    std::vector<ColliderPair> ignored;
    std::vector<ColliderPair> triggerPairs;  // overlapping after the last step, found order
    struct TriggerScratch {
        std::vector<ColliderPair> pairs;
        std::vector<PairKey> foundKeys;
        std::vector<PairKey> keysBefore;
        std::vector<Collider*> others;
    } triggerScratch;  // kept storage for SendTriggerCallbacks
    std::vector<ColliderPair> touchingPairs;
    bool synced = false;
};

// Lists kept from call to call, one per nesting level: a caller takes one for its scope, and a
// callback that calls in again (a receiver moving a capsule) takes the next, so the physics
// step's bookkeeping allocates nothing once the lists have grown.
template <class T>
class ScratchLists {
public:
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.At(owner.depth_++)) {}
        ~Lease() {
            list_.clear();  // keeps its storage
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& At(size_t depth) {
        while (lists_.size() <= depth) {
            lists_.emplace_back();
        }
        return lists_[depth];
    }
    std::deque<std::vector<T>> lists_;  // a deque: a deeper list moves none taken before it
    size_t depth_ = 0;
};

// The behaviours of the collider's object, and of its rigid body's object when that is
// another, each get `call` (disabled ones too; inactive objects get nothing).
void SendToBehaviours(const Collider& collider, const std::function<void(Behaviour&)>& call);

}  // namespace engine
