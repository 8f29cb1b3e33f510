#include "engine/backend/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/backend/BulletInternal.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Contact points closer than this count as touching (m); Bullet keeps points a little apart
// too, to see contacts coming.
constexpr float kContactOffset = 0.01f;

int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

bool InScene(const Component& component, const Scene& scene) {
    const GameObject* object = component.gameObject();
    return object && object->scene() == &scene && !object->isTemplate();
}

std::shared_ptr<const TriangleMesh> MeshOf(const Collider& collider) {
    const auto* mesh = dynamic_cast<const MeshCollider*>(&collider);
    return mesh ? mesh->sharedMesh.shared() : nullptr;
}

bool SameCarrier(const Collider& a, const Collider& b) {
    if (a.gameObject() == b.gameObject()) {
        return true;
    }
    const Rigidbody* body = a.attachedRigidbody();
    return body && body == b.attachedRigidbody();
}

// Which object and child a contact callback's side stands for.
const btCollisionObject* ObjectOf(const btCollisionObjectWrapper* side) {
    return side->getCollisionObject();
}
int ChildOf(const btCollisionObjectWrapper* side, int index) {
    return index >= 0 ? index : side->m_index;
}

// Colliders that overlap one trigger.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    TriggerTest(const BulletWorld::Impl& world, const btCollisionObject* self)
        : world(world), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && self->checkCollideWith(other) && other->checkCollideWith(self);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* side0, int,
                             int index0, const btCollisionObjectWrapper* side1, int,
                             int index1) override {
        const bool selfFirst = ObjectOf(side0) == self;
        Collider* other = selfFirst ? world.ColliderAt(ObjectOf(side1), ChildOf(side1, index1))
                                    : world.ColliderAt(ObjectOf(side0), ChildOf(side0, index0));
        if (other && std::find(others.begin(), others.end(), other) == others.end()) {
            others.push_back(other);
        }
        return 0;
    }

    const BulletWorld::Impl& world;
    const btCollisionObject* self;
    std::vector<Collider*> others;
};

ContactPoint Mirrored(ContactPoint point) {
    std::swap(point.thisCollider, point.otherCollider);
    point.normal = -point.normal;
    return point;
}

Collision CollisionFor(Collider& other, Rigidbody* otherBody, std::vector<ContactPoint> contacts,
                       Vector3 relativeVelocity) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = otherBody;
    collision.transform = other.transform();
    collision.gameObject = other.gameObject();
    collision.contacts = std::move(contacts);
    collision.relativeVelocity = relativeVelocity;
    return collision;
}

}  // namespace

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
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

void SendToBehaviours(const Collider& collider, const std::function<void(Behaviour&)>& call) {
    GameObject* own = collider.gameObject();
    const Rigidbody* body = collider.attachedRigidbody();
    GameObject* carrier = body ? body->gameObject() : nullptr;
    for (GameObject* object : {own, carrier == own ? nullptr : carrier}) {
        if (!object || !object->activeInHierarchy()) {
            continue;
        }
        // Receivers may add components; take them first.
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& component : object->components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                receivers.emplace_back(behaviour);
            }
        }
        for (const Ref<Behaviour>& receiver : receivers) {
            if (receiver && object->activeInHierarchy()) {
                call(*receiver);
            }
        }
    }
}

// World ------------------------------------------------------------------------------------

BulletWorld::Impl::Impl(Scene& scene) : scene(scene) {
    world.setGravity(ToBullet(Physics::gravity()));
    // Static colliders move only through UpdateStatic, which refreshes their boxes itself.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
}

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
    ApplyIgnores(entry);
}

void BulletWorld::Impl::RemoveFromWorld(PhysicsEntry& entry) {
    // Forget this object in the ignore lists of others, so no later object at its address
    // inherits them.
    for (const ColliderPair& pair : ignored) {
        for (const auto& [mine, theirs] : {std::pair{pair.a, pair.b}, std::pair{pair.b, pair.a}}) {
            if (mine && theirs && EntryOf(*mine) == &entry) {
                if (PhysicsEntry* other = EntryOf(*theirs); other && other != &entry) {
                    other->object->setIgnoreCollisionCheck(entry.object.get(), false);
                }
            }
        }
    }
    world.removeCollisionObject(entry.object.get());
}

void BulletWorld::Impl::ApplyIgnores(PhysicsEntry& entry) {
    for (const ColliderPair& pair : ignored) {
        if (!pair.a || !pair.b) {
            continue;
        }
        PhysicsEntry* first = EntryOf(*pair.a);
        PhysicsEntry* second = EntryOf(*pair.b);
        if (!first || !second || first == second || (first != &entry && second != &entry)) {
            continue;
        }
        first->object->setIgnoreCollisionCheck(second->object.get(), true);
        second->object->setIgnoreCollisionCheck(first->object.get(), true);
        if (first->object->getBroadphaseHandle() && second->object->getBroadphaseHandle()) {
            world.getPairCache()->removeOverlappingPair(first->object->getBroadphaseHandle(),
                                                        second->object->getBroadphaseHandle(),
                                                        &dispatcher);
        }
    }
}

void BulletWorld::Impl::Remove(PhysicsEntry* entry) {
    RemoveFromWorld(*entry);
    if (entry->collider) {
        entry->collider->physicsEntry_ = nullptr;
    }
    if (entry->body) {
        entry->body->physicsEntry_ = nullptr;
    }
    for (PhysicsEntry::Part& part : entry->parts) {
        if (part.collider) {
            part.collider->physicsEntry_ = nullptr;
        }
    }
    std::erase_if(entries, [&](const auto& held) { return held.get() == entry; });
}

bool BulletWorld::Impl::Report(Collider& collider, const std::string& problem) {
    if (!collider.problemReported_) {
        collider.problemReported_ = true;
        Log::Warning(collider.gameObject()->Path(), ": ", problem,
                     "; it takes no part in physics");
    }
    return false;
}

// Static colliders and character capsules ----------------------------------------------------

PhysicsEntry* BulletWorld::Impl::AddStatic(Collider& collider, const ColliderPlacement& placed,
                                           PhysicsEntry::Kind kind) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->kind = kind;
    entry->collider.Reset(&collider);
    entry->key = &collider;
    entry->layer = collider.gameObject()->layer();
    entry->isTrigger = kind == PhysicsEntry::Kind::Static && collider.isTrigger;
    entry->shape = BuildShape(placed.shape, MeshOf(collider));
    entry->position = placed.position;
    entry->rotation = kind == PhysicsEntry::Kind::Controller ? Quaternion::identity()
                                                              : placed.rotation;
    entry->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry->object;
    object.setCollisionShape(entry->shape.shape.get());
    object.setWorldTransform(ToBullet(entry->position, entry->rotation));
    object.setUserPointer(entry.get());
    if (kind == PhysicsEntry::Kind::Controller) {
        // Bodies that rest against a capsule stay awake while it walks away.
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object.setActivationState(DISABLE_DEACTIVATION);
    } else if (entry->isTrigger) {
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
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
        object.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
    }
}

// Rigid bodies ---------------------------------------------------------------------------------

PhysicsEntry* BulletWorld::Impl::AddBody(Rigidbody& body) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->kind = PhysicsEntry::Kind::Body;
    entry->body.Reset(&body);
    entry->layer = body.gameObject()->layer();
    body.physicsEntry_ = entry.get();
    entries.push_back(std::move(entry));
    return entries.back().get();  // joins Bullet in UpdateBody, once its parts are known
}

void BulletWorld::Impl::AddPart(PhysicsEntry& body, Collider& collider,
                                const ColliderPlacement& placed) {
    PhysicsEntry::Part& part = body.parts.emplace_back();
    part.collider.Reset(&collider);
    part.key = &collider;
    part.shape = BuildShape(placed.shape, nullptr);
    collider.physicsEntry_ = &body;
    UpdatePart(body, part, placed);
    body.rebuild = true;
}

void BulletWorld::Impl::UpdatePart(PhysicsEntry& body, PhysicsEntry::Part& part,
                                   const ColliderPlacement& placed) {
    if (placed.shape != part.shape.from) {
        part.shape = BuildShape(placed.shape, nullptr);
        body.rebuild = true;
    }
    const Transform& frame = *body.body->transform();
    const Quaternion inverse = Quaternion::Inverse(frame.rotation());
    const Vector3 localPosition = inverse * (placed.position - frame.position());
    const Quaternion localRotation = inverse * placed.rotation;
    if (localPosition == part.localPosition && localRotation == part.localRotation) {
        return;
    }
    part.localPosition = localPosition;
    part.localRotation = localRotation;
    if (!body.rebuild && body.compound) {
        const auto index = static_cast<int>(&part - body.parts.data());
        body.compound->updateChildTransform(index, ToBullet(localPosition, localRotation));
    }
}

void BulletWorld::Impl::RebuildBody(PhysicsEntry& entry) {
    Rigidbody& settings = *entry.body;
    if (entry.object) {
        RemoveFromWorld(entry);
        entry.object.reset();
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.parts.size()));
    for (const PhysicsEntry::Part& part : entry.parts) {
        compound->addChildShape(ToBullet(part.localPosition, part.localRotation),
                                part.shape.shape.get());
    }
    const bool kinematic = settings.isKinematic;
    const float mass = kinematic ? 0.0f : entry.builtMass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        const bool single = entry.parts.size() == 1 && entry.parts[0].localPosition == Vector3{} &&
                            entry.parts[0].localRotation == Quaternion::identity();
        (single ? *entry.parts[0].shape.shape : *compound).calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    auto rigidBody = std::make_unique<btRigidBody>(info);
    const Transform& frame = *settings.transform();
    rigidBody->setWorldTransform(ToBullet(frame.position(), frame.rotation()));
    rigidBody->setInterpolationWorldTransform(rigidBody->getWorldTransform());
    rigidBody->setUserPointer(&entry);
    // Few bodies and always correct: none falls asleep on ground that may go away.
    rigidBody->setActivationState(DISABLE_DEACTIVATION);
    rigidBody->setFlags(rigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        rigidBody->setCollisionFlags(rigidBody->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rigidBody->setLinearVelocity(ToBullet(settings.velocity_));
        rigidBody->setAngularVelocity(ToBullet(settings.angularVelocity_));
    }
    entry.compound = std::move(compound);
    entry.object = std::move(rigidBody);
    entry.writtenPosition = frame.position();
    entry.writtenRotation = frame.rotation();
    entry.builtKinematic = kinematic;
    entry.rebuild = false;
    AddToWorld(entry);
}

void BulletWorld::Impl::UpdateBody(PhysicsEntry& entry) {
    Rigidbody& settings = *entry.body;
    float mass = settings.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        mass = entry.builtMass > 0 ? entry.builtMass : 1;
        if (!settings.problemReported_) {
            settings.problemReported_ = true;
            Log::Warning(settings.gameObject()->Path(), ": Rigidbody mass ", settings.mass,
                         " is not above 0; it keeps mass ", mass);
        }
    } else {
        settings.problemReported_ = false;
    }
    if (mass != entry.builtMass) {
        entry.builtMass = mass;
        entry.rebuild = true;
    }
    if (entry.rebuild || settings.isKinematic != entry.builtKinematic) {
        RebuildBody(entry);
    }
    btRigidBody& body = *entry.rigidBody();
    const bool kinematic = entry.builtKinematic;
    const bool gravity = settings.useGravity && !kinematic;
    body.setGravity(gravity ? ToBullet(Physics::gravity()) : btVector3(0, 0, 0));
    body.setAngularFactor(settings.freezeRotation ? 0.0f : 1.0f);
    if (const int layer = settings.gameObject()->layer(); layer != entry.layer) {
        entry.layer = layer;
        body.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
    }

    const Transform& frame = *settings.transform();
    const Vector3 position = settings.movePosition_.value_or(frame.position());
    const Quaternion rotation = settings.moveRotation_.value_or(frame.rotation());
    if (kinematic) {
        // Bullet takes its velocity from where it was to where it is told to be.
        body.setWorldTransform(ToBullet(position, rotation));
    } else if (position != entry.writtenPosition || rotation != entry.writtenRotation) {
        body.setWorldTransform(ToBullet(position, rotation));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        entry.writtenPosition = frame.position();
        entry.writtenRotation = frame.rotation();
    }
    if (!kinematic && settings.velocityChanged_) {
        body.setLinearVelocity(ToBullet(settings.velocity_));
    }
    if (!kinematic && settings.angularVelocityChanged_) {
        body.setAngularVelocity(ToBullet(settings.freezeRotation ? Vector3::zero()
                                                                 : settings.angularVelocity_));
    }
    settings.velocityChanged_ = false;
    settings.angularVelocityChanged_ = false;
    entry.stepStartVelocity = kinematic ? FromBullet(body.getLinearVelocity()) : settings.velocity_;
}

void BulletWorld::Impl::ApplyForces(PhysicsEntry& entry, float deltaTime) {
    Rigidbody& settings = *entry.body;
    btRigidBody& body = *entry.rigidBody();
    if (!entry.builtKinematic) {
        body.applyCentralForce(
            ToBullet(settings.pendingForce_ + settings.pendingAcceleration_ * entry.builtMass));
        body.applyTorque(ToBullet(settings.pendingTorque_));
        body.applyTorqueImpulse(ToBullet(settings.pendingTorqueImpulse_));
        if (!settings.freezeRotation) {
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBullet(settings.pendingAngularAcceleration_ * deltaTime));
        }
        // Bullet scales velocity by (1 - damping)^step; this damping makes that 1 / (1 + drag step).
        auto damping = [deltaTime](float drag) {
            return drag > 0 ? 1 - std::pow(1 + drag * deltaTime, -1 / deltaTime) : 0.0f;
        };
        body.setDamping(damping(settings.drag), damping(settings.angularDrag));
    }
    settings.pendingForce_ = settings.pendingAcceleration_ = Vector3::zero();
    settings.pendingTorque_ = settings.pendingAngularAcceleration_ = Vector3::zero();
    settings.pendingTorqueImpulse_ = Vector3::zero();
}

// Sync -----------------------------------------------------------------------------------------

void BulletWorld::Impl::Sync() {
    synced = true;
    PruneDead();
    const bool attachmentsChanged = SyncBodies();
    SyncColliders(attachmentsChanged);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->kind == PhysicsEntry::Kind::Body) {
            UpdateBody(*entries[i]);
        }
    }
}

void BulletWorld::Impl::PruneDead() {
    std::vector<PhysicsEntry*> dead;
    for (const auto& entry : entries) {
        const bool gone = entry->kind == PhysicsEntry::Kind::Body ? !entry->body : !entry->collider;
        if (gone) {
            dead.push_back(entry.get());
            continue;
        }
        const size_t before = entry->parts.size();
        std::erase_if(entry->parts, [](const PhysicsEntry::Part& part) { return !part.collider; });
        entry->rebuild = entry->rebuild || entry->parts.size() != before;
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
            Remove(body->physicsEntry_);
            changed = true;
        }
    }
    return changed;
}

void BulletWorld::Impl::SyncColliders(bool attachmentsChanged) {
    // By index: nothing here adds or removes colliders, but stay safe against it anyway.
    const std::vector<Collider*>& all = Collider::All();
    for (size_t i = 0; i < all.size(); ++i) {
        if (InScene(*all[i], scene)) {
            SyncCollider(*all[i], attachmentsChanged);
        }
    }
}

void BulletWorld::Impl::SyncCollider(Collider& collider, bool attachmentsChanged) {
    ColliderPlacement placed;
    std::string problem;
    bool wanted = collider.enabled && collider.gameObject()->activeInHierarchy();
    if (wanted && !collider.Place(placed, problem)) {
        wanted = Report(collider, problem);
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
    if (dynamic_cast<CharacterController*>(&collider)) {
        if (entry) {
            UpdateStatic(*entry, placed);
        } else {
            AddStatic(collider, placed, PhysicsEntry::Kind::Controller);
        }
        return;
    }
    const bool triggerChanged =
        entry && entry->kind == PhysicsEntry::Kind::Static && entry->isTrigger != collider.isTrigger;
    const bool partChanged = entry && entry->kind == PhysicsEntry::Kind::Body && collider.isTrigger;
    if (!entry || attachmentsChanged || triggerChanged || partChanged) {
        Rigidbody* attached = collider.attachedRigidbody();
        PhysicsEntry* body =
            attached && !collider.isTrigger ? attached->physicsEntry_ : nullptr;
        Rigidbody* carrier = collider.isTrigger ? attached : nullptr;
        const bool fits = body ? entry == body
                               : entry && entry->kind == PhysicsEntry::Kind::Static &&
                                     entry->isTrigger == collider.isTrigger &&
                                     entry->carrier.get() == carrier;
        if (!fits) {
            if (entry) {
                Detach(collider);
            }
            if (body) {
                AddPart(*body, collider, placed);
            } else {
                AddStatic(collider, placed, PhysicsEntry::Kind::Static)->carrier.Reset(carrier);
            }
            return;
        }
    }
    if (entry->kind == PhysicsEntry::Kind::Body) {
        for (PhysicsEntry::Part& part : entry->parts) {
            if (part.key == &collider) {
                UpdatePart(*entry, part, placed);
            }
        }
    } else {
        UpdateStatic(*entry, placed);
    }
}

void BulletWorld::Impl::Detach(Collider& collider) {
    PhysicsEntry* entry = collider.physicsEntry_;
    if (entry->kind != PhysicsEntry::Kind::Body) {
        Remove(entry);
        return;
    }
    std::erase_if(entry->parts, [&](const PhysicsEntry::Part& part) { return part.key == &collider; });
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
    world.stepSimulation(deltaTime, 0, deltaTime);  // exactly one step of exactly deltaTime
    WriteBack();
    SendTriggerCallbacks();
    SendCollisionCallbacks();
}

void BulletWorld::Impl::WriteBack() {
    for (const auto& held : entries) {
        PhysicsEntry& entry = *held;
        if (entry.kind != PhysicsEntry::Kind::Body) {
            continue;
        }
        Rigidbody& settings = *entry.body;
        Transform& frame = *settings.transform();
        const btRigidBody& body = *entry.rigidBody();
        if (!entry.builtKinematic) {
            const btTransform& pose = body.getWorldTransform();
            frame.SetPositionAndRotation(FromBullet(pose.getOrigin()),
                                         FromBullet(pose.getRotation()));
            settings.angularVelocity_ = FromBullet(body.getAngularVelocity());
        } else if (settings.movePosition_ || settings.moveRotation_) {
            frame.SetPositionAndRotation(settings.movePosition_.value_or(frame.position()),
                                         settings.moveRotation_.value_or(frame.rotation()));
        }
        settings.velocity_ = FromBullet(body.getLinearVelocity());
        settings.movePosition_.reset();
        settings.moveRotation_.reset();
        entry.writtenPosition = frame.position();
        entry.writtenRotation = frame.rotation();
    }
    // Triggers that ride on bodies go where their bodies went.
    for (const auto& entry : entries) {
        if (entry->carrier && entry->collider) {
            ColliderPlacement placed;
            std::string problem;
            if (entry->collider->Place(placed, problem)) {
                UpdateStatic(*entry, placed);
            }
        }
    }
}

void BulletWorld::Impl::SendTriggerCallbacks() {
    std::vector<ColliderPair> found;
    PairSet foundKeys;
    for (size_t i = 0; i < entries.size(); ++i) {
        PhysicsEntry& entry = *entries[i];
        Collider* trigger = entry.isTrigger ? entry.collider.get() : nullptr;
        if (!trigger || !ColliderAt(entry.object.get(), -1)) {
            continue;
        }
        TriggerTest test(*this, entry.object.get());
        world.contactTest(entry.object.get(), test);
        for (Collider* other : test.others) {
            if (!SameCarrier(*trigger, *other) && foundKeys.insert(KeyOf(trigger, other)).second) {
                found.push_back({Ref<Collider>(trigger), Ref<Collider>(other)});
            }
        }
    }
    PairSet before;
    for (const ColliderPair& pair : triggerPairs) {
        if (pair.a && pair.b) {
            before.insert(KeyOf(pair.a.get(), pair.b.get()));
        }
    }
    const std::vector<ColliderPair> previous = std::exchange(triggerPairs, found);
    for (const ColliderPair& pair : previous) {
        if (pair.a && pair.b && !foundKeys.contains(KeyOf(pair.a.get(), pair.b.get()))) {
            SendToBehaviours(*pair.a, [&](Behaviour& b) { b.OnTriggerExit(pair.b.get()); });
            if (pair.a && pair.b) {
                SendToBehaviours(*pair.b, [&](Behaviour& b) { b.OnTriggerExit(pair.a.get()); });
            }
        }
    }
    for (const ColliderPair& pair : found) {
        if (pair.a && pair.b && !before.contains(KeyOf(pair.a.get(), pair.b.get()))) {
            SendToBehaviours(*pair.a, [&](Behaviour& b) { b.OnTriggerEnter(pair.b.get()); });
            if (pair.a && pair.b) {
                SendToBehaviours(*pair.b, [&](Behaviour& b) { b.OnTriggerEnter(pair.a.get()); });
            }
        }
    }
}

void BulletWorld::Impl::SendCollisionCallbacks() {
    struct Touch {
        ColliderPair pair;
        std::vector<ContactPoint> contacts;  // as `pair.a` sees them
    };
    std::vector<Touch> touches;
    std::unordered_map<PairKey, size_t, PairKeyHash> touchIndex;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            if (point.getDistance() > kContactOffset) {
                continue;
            }
            Collider* first = ColliderAt(manifold.getBody0(), point.m_index0);
            Collider* second = ColliderAt(manifold.getBody1(), point.m_index1);
            if (!first || !second || first == second) {
                continue;
            }
            const auto [at, added] = touchIndex.emplace(KeyOf(first, second), touches.size());
            if (added) {
                touches.push_back({{Ref<Collider>(first), Ref<Collider>(second)}, {}});
            }
            Touch& touch = touches[at->second];
            // Bullet's normal points from the second body towards the first.
            ContactPoint contact;
            contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBullet(point.m_normalWorldOnB);
            contact.separation = point.getDistance();
            contact.thisCollider = first;
            contact.otherCollider = second;
            touch.contacts.push_back(touch.pair.a.get() == first ? contact : Mirrored(contact));
        }
    }
    PairSet before;
    for (const ColliderPair& pair : touchingPairs) {
        if (pair.a && pair.b) {
            before.insert(KeyOf(pair.a.get(), pair.b.get()));
        }
    }
    touchingPairs.clear();
    for (const Touch& touch : touches) {
        touchingPairs.push_back(touch.pair);
    }
    for (const Touch& touch : touches) {
        Collider* a = touch.pair.a.get();
        Collider* b = touch.pair.b.get();
        if (!a || !b || before.contains(KeyOf(a, b))) {
            continue;
        }
        const Vector3 velocityA = VelocityOf(*a);
        const Vector3 velocityB = VelocityOf(*b);
        const Collision forA =
            CollisionFor(*b, RigidbodyOf(*b), touch.contacts, velocityB - velocityA);
        std::vector<ContactPoint> mirrored;
        for (const ContactPoint& contact : touch.contacts) {
            mirrored.push_back(Mirrored(contact));
        }
        const Collision forB =
            CollisionFor(*a, RigidbodyOf(*a), std::move(mirrored), velocityA - velocityB);
        SendToBehaviours(*a, [&](Behaviour& behaviour) { behaviour.OnCollisionEnter(forA); });
        if (touch.pair.a && touch.pair.b) {
            SendToBehaviours(*b, [&](Behaviour& behaviour) { behaviour.OnCollisionEnter(forB); });
        }
    }
}

// Lookups --------------------------------------------------------------------------------------

Collider* BulletWorld::Impl::ColliderAt(const btCollisionObject* object, int index) const {
    const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
    if (!entry) {
        return nullptr;
    }
    Collider* collider = nullptr;
    if (entry->kind == PhysicsEntry::Kind::Body) {
        const auto count = static_cast<int>(entry->parts.size());
        if (index < 0 || index >= count) {
            index = count == 1 ? 0 : -1;  // a lone child is the only answer
        }
        collider = index >= 0 ? entry->parts[index].collider.get() : nullptr;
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
    return entry.kind == PhysicsEntry::Kind::Body ? entry.body.get() : entry.carrier.get();
}

Rigidbody* BulletWorld::Impl::RigidbodyOf(const Collider& collider) const {
    const PhysicsEntry* entry = EntryOf(collider);
    return entry ? BodyOf(*entry) : nullptr;
}

Vector3 BulletWorld::Impl::VelocityOf(const Collider& collider) const {
    const PhysicsEntry* entry = EntryOf(collider);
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
    return std::any_of(ignored.begin(), ignored.end(), [&](const ColliderPair& pair) {
        return (pair.a.get() == &a && pair.b.get() == &b) ||
               (pair.a.get() == &b && pair.b.get() == &a);
    });
}

// BulletWorld ----------------------------------------------------------------------------------

BulletWorld::BulletWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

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
    std::erase_if(impl.ignored, [&](const ColliderPair& pair) {
        return !pair.a || !pair.b || (pair.a.get() == &a && pair.b.get() == &b) ||
               (pair.a.get() == &b && pair.b.get() == &a);
    });
    PhysicsEntry* first = impl.EntryOf(a);
    PhysicsEntry* second = impl.EntryOf(b);
    const bool bothIn = first && second && first != second && first->object && second->object;
    if (ignore) {
        impl.ignored.push_back({Ref<Collider>(&a), Ref<Collider>(&b)});
        if (bothIn) {
            impl.ApplyIgnores(*first);
        }
    } else if (bothIn) {
        first->object->setIgnoreCollisionCheck(second->object.get(), false);
        second->object->setIgnoreCollisionCheck(first->object.get(), false);
        impl.world.refreshBroadphaseProxy(first->object.get());  // pairs come back
    }
}

bool BulletWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a, b);
}

void BulletWorld::SetGravity(Vector3 gravity) {
    impl_->world.setGravity(ToBullet(gravity));  // bodies take it up at the next sync
}

btDiscreteDynamicsWorld& BulletWorld::dynamicsWorld() const {
    return impl_->world;
}

CollisionFlags BulletWorld::Move(CharacterController& controller, Vector3 motion) {
    return impl_->Move(controller, motion);
}

}  // namespace engine
