/*
 * Keeps Bullet's collision objects in line with the scene's colliders and rigid bodies, and runs
 * the physics step. Sync drops entries whose owner has died, then adds and removes bodies, then
 * places colliders, then updates bodies; bodies come before colliders so that a collider can find
 * its body's entry and join it as a child. Step runs Sync, applies forces, advances Bullet once,
 * writes poses back and sends the callbacks. A component reaches its entry through physicsEntry_,
 * and Bullet's user pointer leads from an object back to the same entry.
 */
#include "engine/backend/BulletWorld.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/backend/BulletInternal.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Both sync passes use this to keep out templates and components of other scenes, so each world
// registers just its own.
bool InScene(const Component& component, const Scene& scene) {
    const GameObject* object = component.gameObject();
    return object && object->scene() == &scene && !object->isTemplate();
}

std::shared_ptr<const TriangleMesh> MeshOf(const Collider& collider) {
    const auto* mesh = dynamic_cast<const MeshCollider*>(&collider);
    return mesh ? mesh->sharedMesh.shared() : nullptr;
}

}  // namespace

// Takes the place of Bullet's own group and mask test: layer groups have no say in which pairs
// collide.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
        return false;
    }
    if (!a->hasContactResponse() || !b->hasContactResponse()) {
        return false;
    }
    // checkCollideWith reads the per-object ignore lists that ApplyIgnores fills.
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

// World ------------------------------------------------------------------------------------

BulletWorld::Impl::Impl(Scene& scene) : scene(scene) {
    world.setGravity(ToBullet(Physics::gravity()));
    // Static colliders move only through UpdateStatic, which refreshes their boxes itself.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
}

// Runs before the members are destroyed, so objects leave a world that still exists, and
// components that outlive it drop their physicsEntry_.
BulletWorld::Impl::~Impl() {
    while (!entries.empty()) {
        Remove(entries.back().get());
    }
}

void BulletWorld::Impl::AddToWorld(PhysicsEntry& entry) {
    if (entry.kind == PhysicsEntry::Kind::Body) {
        world.addRigidBody(entry.rigidBody(), GroupOf(entry.layer), -1);
    } else {
        world.addCollisionObject(entry.object.get(), GroupOf(entry.layer), -1);
    }
    // Joining can already create broadphase pairs, so the ignore list is applied afterwards, when
    // unwanted pairs can be taken out.
    ApplyIgnores(entry);
}

void BulletWorld::Impl::RemoveFromWorld(PhysicsEntry& entry) {
    // Forget this object in the ignore lists of others, so no later object at its address
    // inherits them.
    if (!entry.object) {
        return;
    }
    for (const ColliderPair& pair : ignored) {
        // Each pair is read both ways round, since either of its colliders may belong to this
        // entry.
        for (const auto& [mine, theirs] : {std::pair{pair.a, pair.b}, std::pair{pair.b, pair.a}}) {
            if (mine && theirs && EntryOf(*mine) == &entry) {
                PhysicsEntry* other = EntryOf(*theirs);
                if (other && other != &entry && other->object) {
                    other->object->setIgnoreCollisionCheck(entry.object.get(), false);
                }
            }
        }
    }
    // Bullet's dynamics world passes rigid bodies on to removeRigidBody itself, so one call serves
    // every kind of entry.
    world.removeCollisionObject(entry.object.get());
}

void BulletWorld::Impl::ApplyIgnores(PhysicsEntry& entry) {
    for (const ColliderPair& pair : ignored) {
        if (!pair.a || !pair.b) {
            continue;
        }
        PhysicsEntry* first = EntryOf(*pair.a);
        PhysicsEntry* second = EntryOf(*pair.b);
        if (!first || !second || first == second || (first != &entry && second != &entry) ||
            !first->object || !second->object) {
            continue;  // a body's object comes once its colliders are known
        }
        first->object->setIgnoreCollisionCheck(second->object.get(), true);
        second->object->setIgnoreCollisionCheck(first->object.get(), true);
        // The pair filter is asked when a pair is formed, not again later, so a pair that already
        // exists must be removed or its contacts would go on.
        if (first->object->getBroadphaseHandle() && second->object->getBroadphaseHandle()) {
            world.getPairCache()->removeOverlappingPair(first->object->getBroadphaseHandle(),
                                                        second->object->getBroadphaseHandle(),
                                                        &dispatcher);
        }
    }
}

void BulletWorld::Impl::Remove(PhysicsEntry* entry) {
    // Must come before the physicsEntry_ pointers are cleared: RemoveFromWorld finds the ignored
    // partners through them.
    RemoveFromWorld(*entry);
    if (entry->collider) {
        entry->collider->physicsEntry_ = nullptr;
    }
    if (entry->body) {
        entry->body->physicsEntry_ = nullptr;
    }
    for (PhysicsEntry::Child& child : entry->children) {
        if (child.collider) {
            child.collider->physicsEntry_ = nullptr;
        }
    }
    // This destroys the entry, so the caller's pointer is dead afterwards, and a loop that walks
    // entries must not call Remove on the way.
    std::erase_if(entries, [&](const auto& held) { return held.get() == entry; });
}

void BulletWorld::Impl::Report(Collider& collider, const std::string& problem) {
    // SyncCollider clears the flag once the collider can be placed again, so a later problem is
    // logged anew.
    if (!collider.problemReported_) {
        collider.problemReported_ = true;
        Log::Warning(collider.gameObject()->Path(), ": ", problem,
                     "; it takes no child in physics");
    }
}

// Static colliders and character capsules ----------------------------------------------------

PhysicsEntry* BulletWorld::Impl::AddStatic(Collider& collider, const ColliderPlacement& placed,
                                           PhysicsEntry::Kind kind) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->kind = kind;
    entry->collider.Reset(&collider);
    entry->layer = collider.gameObject()->layer();
    entry->isTrigger = kind == PhysicsEntry::Kind::Static && collider.isTrigger;
    entry->shape = BuildShape(placed.shape, MeshOf(collider));
    entry->position = placed.position;
    // A character capsule stays upright whatever its transform's rotation.
    entry->rotation =
        kind == PhysicsEntry::Kind::Controller ? Quaternion::identity() : placed.rotation;
    entry->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry->object;
    object.setCollisionShape(entry->shape.shape.get());
    object.setWorldTransform(ToBullet(entry->position, entry->rotation));
    // Queries get from a hit back to the entry through this pointer. Entries are held by
    // unique_ptr, so their addresses hold when the vector grows.
    object.setUserPointer(entry.get());
    if (kind == PhysicsEntry::Kind::Controller) {
        // Bodies that rest against a capsule stay awake while it walks away.
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object.setActivationState(DISABLE_DEACTIVATION);
    } else if (entry->isTrigger) {
        // The trigger stays in the world for queries, while the no-response flag makes PairFilter
        // reject its pairs.
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // Set before AddToWorld, because ApplyIgnores looks entries up through the collider.
    collider.physicsEntry_ = entry.get();
    entries.push_back(std::move(entry));
    AddToWorld(*entries.back());
    return entries.back().get();
}

void BulletWorld::Impl::UpdateStatic(PhysicsEntry& entry, const ColliderPlacement& placed) {
    btCollisionObject& object = *entry.object;
    const int layer = entry.collider->gameObject()->layer();
    if (placed.shape != entry.shape.from) {
        // Bullet keeps per-pair data for a shape, so a new shape goes in as a new object.
        RemoveFromWorld(entry);
        entry.shape = BuildShape(placed.shape, MeshOf(*entry.collider));
        object.setCollisionShape(entry.shape.shape.get());
        // The new layer is stored first so that AddToWorld uses it; the layer check at the end
        // then finds nothing to do.
        entry.layer = layer;
        AddToWorld(entry);
    }
    const Quaternion rotation =
        entry.kind == PhysicsEntry::Kind::Controller ? Quaternion::identity() : placed.rotation;
    if (placed.position != entry.position || rotation != entry.rotation) {
        entry.position = placed.position;
        entry.rotation = rotation;
        object.setWorldTransform(ToBullet(entry.position, entry.rotation));
        world.updateSingleAabb(&object);
    }
    if (layer != entry.layer) {
        entry.layer = layer;
        // The group can change in place: PairFilter never reads it, so no existing pair goes
        // stale, and queries see the new value at once.
        object.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
    }
}

// Sync -----------------------------------------------------------------------------------------

void BulletWorld::Impl::Sync() {
    synced = true;
    // The later passes walk live components and would miss an entry whose owner has died.
    PruneDead();
    const bool attachmentsChanged = SyncBodies();
    SyncColliders(attachmentsChanged);
    // By now the child lists are final for this sync, so each body is updated once with all its
    // changes.
    for (const auto& entry : entries) {
        if (entry->kind == PhysicsEntry::Kind::Body) {
            UpdateBody(*entry);
        }
    }
}

void BulletWorld::Impl::PruneDead() {
    // Collected first, since Remove erases from the vector being walked.
    std::vector<PhysicsEntry*> dead;
    for (const auto& entry : entries) {
        const bool gone = entry->kind == PhysicsEntry::Kind::Body ? !entry->body : !entry->collider;
        if (gone) {
            dead.push_back(entry.get());
            continue;
        }
        const size_t before = entry->children.size();
        std::erase_if(entry->children,
                      [](const PhysicsEntry::Child& child) { return !child.collider; });
        entry->rebuild = entry->rebuild || entry->children.size() != before;
    }
    for (PhysicsEntry* entry : dead) {
        Remove(entry);
    }
}

bool BulletWorld::Impl::SyncBodies() {
    bool changed = false;
    for (Rigidbody* body : Rigidbody::All()) {
        if (!InScene(*body, scene)) {
            continue;
        }
        const bool live = body->gameObject()->activeInHierarchy();
        if (live && !body->physicsEntry_) {
            AddBody(*body);
            changed = true;
        } else if (!live && body->physicsEntry_) {
            // Remove also clears physicsEntry_ on the body's children, so SyncColliders registers
            // those still wanted afresh, for example as static ones.
            Remove(body->physicsEntry_);
            changed = true;
        }
    }
    return changed;
}

void BulletWorld::Impl::SyncColliders(bool attachmentsChanged) {
    for (Collider* collider : Collider::All()) {
        if (InScene(*collider, scene)) {
            SyncCollider(*collider, attachmentsChanged);
        }
    }
}

void BulletWorld::Impl::SyncCollider(Collider& collider, bool attachmentsChanged) {
    ColliderPlacement placed;
    std::string problem;
    bool wanted = collider.enabled && collider.gameObject()->activeInHierarchy();
    if (wanted && !collider.Place(placed, problem)) {
        Report(collider, problem);
        wanted = false;
    } else if (wanted) {
        collider.problemReported_ = false;
    }
    PhysicsEntry* entry = collider.physicsEntry_;
    if (!wanted) {
        if (entry) {
            Detach(collider);
        }
        return;
    }
    // The cast is needed just for a newcomer; afterwards the entry's kind gives the answer.
    const bool controller = entry ? entry->kind == PhysicsEntry::Kind::Controller
                                  : dynamic_cast<CharacterController*>(&collider) != nullptr;
    if (controller) {
        if (entry) {
            UpdateStatic(*entry, placed);
        } else {
            AddStatic(collider, placed, PhysicsEntry::Kind::Controller);
        }
        return;
    }
    const bool triggerChanged = entry && entry->kind == PhysicsEntry::Kind::Static &&
                                entry->isTrigger != collider.isTrigger;
    // A child that became a trigger has to leave its body's compound.
    const bool childChanged =
        entry && entry->kind == PhysicsEntry::Kind::Body && collider.isTrigger;
    if (!entry || attachmentsChanged || triggerChanged || childChanged) {
        Rigidbody* attached = collider.attachedRigidbody();
        // Three outcomes: a solid collider under a live body becomes its child, a trigger stands
        // alone with its attached body as carrier, and a solid collider with no live body is
        // static.
        PhysicsEntry* body = attached && !collider.isTrigger ? attached->physicsEntry_ : nullptr;
        Rigidbody* carrier = collider.isTrigger ? attached : nullptr;
        // Say a solid static collider has just gained a rigid body: body is set but entry is still
        // the old static one, so they differ, and the collider is detached and added as a child. A
        // trigger fits while its carrier is unchanged.
        const bool fits = body ? entry == body
                               : entry && entry->kind == PhysicsEntry::Kind::Static &&
                                     entry->isTrigger == collider.isTrigger &&
                                     entry->carrier.get() == carrier;
        if (!fits) {
            if (entry) {
                Detach(collider);
            }
            if (body) {
                AddChild(*body, collider, placed);
            } else {
                AddStatic(collider, placed, PhysicsEntry::Kind::Static)->carrier.Reset(carrier);
            }
            return;
        }
    }
    if (entry->kind == PhysicsEntry::Kind::Body) {
        for (PhysicsEntry::Child& child : entry->children) {
            if (child.collider.get() == &collider) {
                UpdateChild(*entry, child, placed);
            }
        }
    } else {
        UpdateStatic(*entry, placed);
    }
}

void BulletWorld::Impl::Detach(Collider& collider) {
    PhysicsEntry* entry = collider.physicsEntry_;
    // The collider must have an entry. A static or controller entry stands for this collider alone
    // and goes with it; a body stays and loses one child.
    if (entry->kind != PhysicsEntry::Kind::Body) {
        Remove(entry);
        return;
    }
    std::erase_if(entry->children, [&](const PhysicsEntry::Child& child) {
        return child.collider.get() == &collider;
    });
    entry->rebuild = true;
    collider.physicsEntry_ = nullptr;
}

// Step -----------------------------------------------------------------------------------------

void BulletWorld::Impl::Step(float deltaTime) {
    Sync();
    for (const auto& entry : entries) {
        if (entry->kind == PhysicsEntry::Kind::Body) {
            ApplyForces(*entry, deltaTime);
        }
    }
    // Zero substeps makes Bullet use deltaTime as given, without splitting it or saving a
    // remainder for the next call.
    world.stepSimulation(deltaTime, 0, deltaTime);  // exactly one step of exactly deltaTime
    // Done before the callbacks, so receivers find transforms where the step left them.
    WriteBack();
    SendTriggerCallbacks();
    SendCollisionCallbacks();
}

// Lookups --------------------------------------------------------------------------------------

Collider* BulletWorld::Impl::ColliderAt(const btCollisionObject* object, int index) const {
    // An object with no entry, such as the probe of OverlapSphere, stands for no collider.
    const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
    if (!entry) {
        return nullptr;
    }
    Collider* collider = nullptr;
    if (entry->kind == PhysicsEntry::Kind::Body) {
        const auto count = static_cast<int>(entry->children.size());
        // With 3 children an index of 7 or -1 names none and gives null; with 1 child it gives
        // that child.
        if (index < 0 || index >= count) {
            index = count == 1 ? 0 : -1;  // a lone child is the only answer
        }
        collider = index >= 0 ? entry->children[index].collider.get() : nullptr;
    } else {
        collider = entry->collider.get();
    }
    // Switched off or destroyed since the last sync: gone for queries at once.
    if (!collider || !collider->enabled || !collider->gameObject()->activeInHierarchy()) {
        return nullptr;
    }
    return collider;
}

Rigidbody* BulletWorld::Impl::BodyOf(const btCollisionObject* object) const {
    const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
    return entry ? BodyOf(*entry) : nullptr;
}

Rigidbody* BulletWorld::Impl::BodyOf(const PhysicsEntry& entry) {
    // A trigger answers with its carrier; a static collider that rides on nothing gives null.
    return entry.kind == PhysicsEntry::Kind::Body ? entry.body.get() : entry.carrier.get();
}

Rigidbody* BulletWorld::Impl::RigidbodyOf(const Collider& collider) const {
    const PhysicsEntry* entry = EntryOf(collider);
    return entry ? BodyOf(*entry) : nullptr;
}

Vector3 BulletWorld::Impl::VelocityOf(const Collider& collider) const {
    const PhysicsEntry* entry = EntryOf(collider);
    // Triggers count as unmoving here, even on a moving carrier.
    return entry && entry->kind == PhysicsEntry::Kind::Body ? entry->stepStartVelocity
                                                            : Vector3::zero();
}

RaycastHit BulletWorld::Impl::MakeHit(Collider* collider, const btCollisionObject* object,
                                      Vector3 point, Vector3 normal, float distance) const {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = collider;
    hit.transform = collider->transform();
    hit.rigidbody = BodyOf(object);
    return hit;
}

bool BulletWorld::Impl::IsIgnored(const Collider& a, const Collider& b) const {
    // The order of the two does not matter, and a pair with a dead collider cannot match.
    return std::any_of(ignored.begin(), ignored.end(), [&](const ColliderPair& pair) {
        return (pair.a.get() == &a && pair.b.get() == &b) ||
               (pair.a.get() == &b && pair.b.get() == &a);
    });
}

// BulletWorld ----------------------------------------------------------------------------------

BulletWorld::BulletWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
BulletWorld::~BulletWorld() = default;

Scene& BulletWorld::scene() const {
    return impl_->scene;
}

void BulletWorld::Step(float deltaTime) {
    impl_->Step(deltaTime);
}

void BulletWorld::Sync() {
    impl_->Sync();
}

bool BulletWorld::synced() const {
    return impl_->synced;
}

void BulletWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& impl = *impl_;
    // Clearing the old pair first keeps repeated calls from piling up copies, and sweeps out pairs
    // with a dead collider.
    std::erase_if(impl.ignored, [&](const ColliderPair& pair) {
        return !pair.a || !pair.b || (pair.a.get() == &a && pair.b.get() == &b) ||
               (pair.a.get() == &b && pair.b.get() == &a);
    });
    PhysicsEntry* first = impl.EntryOf(a);
    PhysicsEntry* second = impl.EntryOf(b);
    // If either has no Bullet object yet, the list alone remembers the wish and AddToWorld applies
    // it later.
    const bool bothIn = first && second && first != second && first->object && second->object;
    if (ignore) {
        impl.ignored.push_back({Ref<Collider>(&a), Ref<Collider>(&b)});
        if (bothIn) {
            impl.ApplyIgnores(*first);
        }
    } else if (bothIn) {
        first->object->setIgnoreCollisionCheck(second->object.get(), false);
        second->object->setIgnoreCollisionCheck(first->object.get(), false);
        // Lifting the flags forms no pair for boxes that already overlap; making the proxy anew
        // lets the broadphase look again.
        impl.world.refreshBroadphaseProxy(first->object.get());  // pairs come back
    }
}

bool BulletWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a, b);
}

void BulletWorld::SetGravity(Vector3 gravity) {
    impl_->world.setGravity(ToBullet(gravity));  // bodies take it up at the next sync
}

// The method is const, but the world it hands out can be changed: const does not reach through
// impl_.
btDiscreteDynamicsWorld& BulletWorld::dynamicsWorld() const {
    return impl_->world;
}

CollisionFlags BulletWorld::Move(CharacterController& controller, Vector3 motion) {
    return impl_->Move(controller, motion);
}

}  // namespace engine
