/*
 * Flies a grenade and replaces it with an explosion once. Start arms a timer, FixedUpdate turns
 * the nose along the velocity, and a collision records the contact and may end the flight early.
 * Both ways end in Kill, where killed_ lets only the first call through.
 */
#include "infantry/weapons/Projectile.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "infantry/weapons/ExplosionDamage.h"

using namespace engine;

namespace {

// Operations registers Kill under this same name that Invoke asks for, so the two must agree.
constexpr const char* kKill = "Kill";

}  // namespace

void Projectile::Fields(FieldVisitor& visitor) {
    FIELD(explosion);
    FIELD(destroyDelay, "s");
    FIELD(timeOut, AtLeast(0), "s");
    FIELD(objectsToDestroy);
    STATE(rotation);
    STATE(isRemote);
}

void Projectile::Operations(OperationList<Projectile>& operations) {
    operations.Add(kKill, &Projectile::Kill);
}

void Projectile::Start() {
    // The defaults of 0 and 3 arm a 3 s limit; a destroyDelay of 1.5 replaces it.
    Invoke(kKill, destroyDelay > 0 ? destroyDelay : timeOut);
}

void Projectile::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) {
        missing_.Report(*this, "FixedUpdate", "Rigidbody on the grenade");
        return;
    }
    const Vector3 velocity = body->velocity();
    // A zero velocity has no direction to look along, so the last rotation stays.
    if (velocity.sqrMagnitude() > 0) {
        transform()->SetRotation(Quaternion::LookRotation(velocity));
    }
}

void Projectile::OnCollisionEnter(const Collision& collision) {
    if (collision.contacts.empty()) {
        return;
    }
    contact = collision.contacts.front();
    rotation = Quaternion::FromToRotation(Vector3::up(), contact.normal);
    touched_ = true;
    if (destroyDelay <= 0) {
        Kill();
    }
}

void Projectile::Kill() {
    if (killed_) {
        return;
    }
    killed_ = true;
    Scene& scene = *gameObject()->scene();
    if (GameObject* blast = missing_.Require(*this, explosion, kKill, "explosion")) {
        // A grenade that timed out untouched has no contact normal and leaves its explosion
        // unrotated.
        const Quaternion facing = touched_ ? rotation : Quaternion::identity();
        GameObject* clone = scene.Instantiate(*blast, transform()->position(), facing);
        if (auto* damage = clone->GetComponent<ExplosionDamage>()) {
            // Set right after cloning, since the explosion reads it in its Start.
            damage->isRemote = isRemote;
        }
    }
    // Children (a smoke trail) stay in the world where they are.
    while (transform()->childCount() > 0) {
        // Unparenting lowers childCount, so index 0 is the next child each time and the loop ends.
        transform()->GetChild(0)->SetParent(nullptr, true);
    }
    scene.Destroy(*gameObject());
    for (const Ref<GameObject>& other : objectsToDestroy) {
        if (other) {
            scene.Destroy(*other);
        }
    }
}
