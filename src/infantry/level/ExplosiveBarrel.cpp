/*
 * Counts damage down from hitPoints and turns the barrel into its explosion at zero. Damage
 * arrives through the ApplyDamage operation, and the exploded flag makes everything after the last
 * hit a no-op.
 */
#include "infantry/level/ExplosiveBarrel.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/MessageNames.h"

using namespace engine;

void ExplosiveBarrel::Fields(FieldVisitor& visitor) {
    FIELD(explosion);
    FIELD(hitPoints, AtLeast(0));
    STATE(health);
    STATE(exploded);
}

void ExplosiveBarrel::Operations(OperationList<ExplosiveBarrel>& operations) {
    operations.Add(game::Messages::ApplyDamage, &ExplosiveBarrel::ApplyDamage);
}

void ExplosiveBarrel::Awake() {
    health = hitPoints;
}

// Its own blast reaches it too while it waits for removal; it explodes once.
void ExplosiveBarrel::ApplyDamage(float damage) {
    if (exploded) {
        return;
    }
    health -= damage;
    // Reaching exactly zero is enough: 30 points and three hits of 10 set it off.
    if (health <= 0) {
        Explode();
    }
}

void ExplosiveBarrel::Explode() {
    // Set before the blast is cloned, so damage arriving from then on is ignored.
    exploded = true;
    Scene& scene = *gameObject()->scene();
    if (GameObject* blast = missing_.Require(*this, explosion, "Explode", "explosion")) {
        scene.Instantiate(*blast, transform()->position(), Quaternion::identity());
    }
    scene.Destroy(*gameObject());
}
