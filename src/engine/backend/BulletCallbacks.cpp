// Trigger and collision callbacks after each physics step.

#include <algorithm>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/backend/BulletInternal.h"

namespace engine {
namespace {

// Contact points closer than this count as touching (m); Bullet keeps points a little apart
// too, to see contacts coming.
constexpr float kContactOffset = 0.01f;

// Colliders of one object or one body belong together, and their overlaps are not reported. The
// null check matters: two colliders without a body would otherwise match as null equals null.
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
// A negative index names no child; the wrapper's own index is used then.
int ChildOf(const btCollisionObjectWrapper* side, int index) {
    return index >= 0 ? index : side->m_index;
}

// Colliders that overlap one trigger.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    // `others` is the caller's list, emptied here.
    TriggerTest(const BulletWorld::Impl& world, const btCollisionObject* self,
                std::vector<Collider*>& others)
        : world(world), self(self), others(others) {
        others.clear();
    }

    // Asked in both directions, because either object may have been told to ignore the other.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && self->checkCollideWith(other) && other->checkCollideWith(self);
    }

    // Runs for each contact point, so one collider can turn up many times and is listed once.
    // Bullet may pass the trigger as either side, hence the check for which side is the other one.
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
    std::vector<Collider*>& others;
};

// Orders by the first member, then by the second. The sorts and the binary searches in
// SendTriggerCallbacks must share this order, or lookups would miss keys that are there.
bool KeyBefore(const PairKey& a, const PairKey& b) {
    return std::less<>()(a.first, b.first) ||
           (a.first == b.first && std::less<>()(a.second, b.second));
}

// The same contact seen from the other collider: the roles swap and the normal turns round, while
// point and separation hold for both.
ContactPoint Mirrored(ContactPoint point) {
    std::swap(point.thisCollider, point.otherCollider);
    point.normal = -point.normal;
    return point;
}

// Describes a hit to one receiver: `other` is what it ran into, and `contacts` and
// `relativeVelocity` must already be from the receiver's side.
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

// Calls the behaviours on the collider's own object first, then those on the object of its
// rigidbody. When both are the same object, it is visited once.
void SendToBehaviours(const Collider& collider, const std::function<void(Behaviour&)>& call) {
    GameObject* own = collider.gameObject();
    const Rigidbody* body = collider.attachedRigidbody();
    GameObject* carrier = body ? body->gameObject() : nullptr;
    for (GameObject* object : {own, carrier == own ? nullptr : carrier}) {
        if (!object || !object->activeInHierarchy()) {
            continue;
        }
        // Receivers may add components; take them first.
        static ScratchLists<Ref<Behaviour>> lists;
        // A receiver may cause another send while this one is still running. The lease gives each
        // send a list of its own, so the inner one does not overwrite the outer one's receivers.
        const ScratchLists<Ref<Behaviour>>::Lease lease(lists);
        std::vector<Ref<Behaviour>>& receivers = *lease;
        for (const auto& component : object->components()) {
            if (auto* behaviour = ComponentCast<Behaviour>(component.get())) {
                receivers.emplace_back(behaviour);
            }
        }
        for (const Ref<Behaviour>& receiver : receivers) {
            // Checked before each call, because an earlier receiver may have destroyed this one or
            // switched the object off.
            if (receiver && object->activeInHierarchy()) {
                call(*receiver);
            }
        }
    }
}

// The lists and keys live in the world from step to step, so that the bookkeeping allocates
// nothing once they have grown; only the callbacks run in between.
void BulletWorld::Impl::SendTriggerCallbacks() {
    // Finds the pairs that overlap now and compares them with those of the last step: a pair only
    // in the old list exits, one only in the new list enters, and one in both causes no call.
    std::vector<ColliderPair>& found = triggerScratch.pairs;
    std::vector<PairKey>& foundKeys = triggerScratch.foundKeys;
    found.clear();
    foundKeys.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        PhysicsEntry& entry = *entries[i];
        Collider* trigger = entry.isTrigger ? entry.collider.get() : nullptr;
        // A trigger whose object stands for no collider at the moment finds nothing. Its earlier
        // pairs then end in an exit, unless the other collider is a trigger that still finds them.
        if (!trigger || !ColliderAt(entry.object.get(), -1)) {
            continue;
        }
        TriggerTest test(*this, entry.object.get(), triggerScratch.others);
        world.contactTest(entry.object.get(), test);
        for (Collider* other : test.others) {
            // Two overlapping triggers each find the other. The key is the same in either order,
            // so the pair is kept once.
            const PairKey key = KeyOf(trigger, other);
            if (!SameCarrier(*trigger, *other) &&
                std::find(foundKeys.begin(), foundKeys.end(), key) == foundKeys.end()) {
                foundKeys.push_back(key);
                found.push_back({Ref<Collider>(trigger), Ref<Collider>(other)});
            }
        }
    }
    std::vector<PairKey>& before = triggerScratch.keysBefore;
    before.clear();
    // Must run before the swap below, while `triggerPairs` still holds the last step's pairs.
    // Pairs that lost a collider give no key, and they get no exit call either.
    for (const ColliderPair& pair : triggerPairs) {
        if (pair.a && pair.b) {
            before.push_back(KeyOf(pair.a.get(), pair.b.get()));
        }
    }
    std::sort(before.begin(), before.end(), KeyBefore);
    std::sort(foundKeys.begin(), foundKeys.end(), KeyBefore);
    const auto contains = [](const std::vector<PairKey>& keys, const PairKey& key) {
        return std::binary_search(keys.begin(), keys.end(), key, KeyBefore);
    };
    std::swap(triggerPairs, found);  // this step's pairs in, the last step's in the scratch
    const std::vector<ColliderPair>& previous = found;
    // Exits go out before enters: a collider that leaves one trigger and reaches another in the
    // same step hears OnTriggerExit first.
    for (const ColliderPair& pair : previous) {
        if (pair.a && pair.b && !contains(foundKeys, KeyOf(pair.a.get(), pair.b.get()))) {
            SendToBehaviours(*pair.a, [&](Behaviour& b) { b.OnTriggerExit(pair.b.get()); });
            // The first round of calls may have destroyed either collider, so both are checked
            // again before the other side is told.
            if (pair.a && pair.b) {
                SendToBehaviours(*pair.b, [&](Behaviour& b) { b.OnTriggerExit(pair.a.get()); });
            }
        }
    }
    for (const ColliderPair& pair : triggerPairs) {
        // If the last step had A with B, and this one has A with B and A with C, only A with C
        // gets here as new.
        if (pair.a && pair.b && !contains(before, KeyOf(pair.a.get(), pair.b.get()))) {
            SendToBehaviours(*pair.a, [&](Behaviour& b) { b.OnTriggerEnter(pair.b.get()); });
            if (pair.a && pair.b) {
                SendToBehaviours(*pair.b, [&](Behaviour& b) { b.OnTriggerEnter(pair.a.get()); });
            }
        }
    }
}

// Gathers the contact points into one touch per collider pair, then reports the pairs that did not
// touch after the last step. Gathering ends before the first callback, so receivers do not run
// while Bullet's manifolds are being read.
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
            // Distance is negative in an overlap and positive across a gap: points 0.005 m apart
            // count as touching, points 0.02 m apart do not.
            if (point.getDistance() > kContactOffset) {
                continue;
            }
            Collider* first = ColliderAt(manifold.getBody0(), point.m_index0);
            Collider* second = ColliderAt(manifold.getBody1(), point.m_index1);
            if (!first || !second || first == second) {
                continue;
            }
            // `touches.size()` is the index the new touch will get if the pair is not known yet;
            // otherwise emplace leaves the old index in place. Several manifolds can thus feed one
            // touch. Indices stay valid when the vector grows, where pointers would not.
            const auto [at, added] = touchIndex.emplace(KeyOf(first, second), touches.size());
            if (added) {
                touches.push_back({{Ref<Collider>(first), Ref<Collider>(second)}, {}});
            }
            Touch& touch = touches[at->second];
            // Bullet's normal points from the second body towards the first.
            ContactPoint contact;
            // The two bodies' contact points differ by the gap or overlap, so the middle is
            // reported.
            contact.point =
                FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBullet(point.m_normalWorldOnB);
            contact.separation = point.getDistance();
            contact.thisCollider = first;
            contact.otherCollider = second;
            // A later manifold may name the same pair the other way round. Its contacts are
            // mirrored, so that the whole list is as `pair.a` sees it.
            touch.contacts.push_back(touch.pair.a.get() == first ? contact : Mirrored(contact));
        }
    }
    PairSet before;
    for (const ColliderPair& pair : touchingPairs) {
        if (pair.a && pair.b) {
            before.insert(KeyOf(pair.a.get(), pair.b.get()));
        }
    }
    // The list is replaced before any callback runs. A pair that parted drops out without a call,
    // and counts as new when it touches again.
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
        // Both velocities and both Collision values are made before the first call, so what A's
        // receivers do does not change what B's are told. If A moves at (2, 0, 0) into a resting
        // B, A sees (-2, 0, 0) and B sees (2, 0, 0).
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
        // A's receivers may have destroyed either collider, so B's side is told only if both
        // remain.
        if (touch.pair.a && touch.pair.b) {
            SendToBehaviours(*b, [&](Behaviour& behaviour) { behaviour.OnCollisionEnter(forB); });
        }
    }
}

}  // namespace engine
