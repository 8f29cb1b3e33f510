/*
 * Moves a bullet by its own arithmetic and finds hits with raycasts instead of relying on
 * collision callbacks. Start fixes the velocity and schedules the removal; Update then advances
 * the position and tests the path until hasHit is set. The first hit goes to Strike, which pushes,
 * marks and damages what was struck.
 */
#include "infantry/weapons/Bullet.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/MessageNames.h"

using namespace engine;

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr float kLingerAfterHit = 1;  // s the stopped bullet stays (its trail fades)

}  // namespace

void Bullet::Fields(FieldVisitor& visitor) {
    FIELD(speed, AtLeast(0), "units/s");
    FIELD(life, AtLeast(0), "s");
    FIELD(damage);
    FIELD(impactForce, AtLeast(0));
    FIELD(impactHoles);
    STATE(doDamage);
    FIELD(impactObjects);
    STATE(velocity);
    STATE(newPos);
    STATE(oldPos);
    STATE(hasHit);
}

void Bullet::Start() {
    newPos = oldPos = transform()->position();
    velocity = transform()->forward() * static_cast<float>(speed);
    // Scheduled at once so that a bullet that meets nothing still goes away: at 500 units/s and 3
    // s it covers about 1500 units.
    gameObject()->scene()->Destroy(*gameObject(), life);
}

void Bullet::Update() {
    if (hasHit) {
        return;
    }
    newPos += velocity * Time::deltaTime();
    // oldPos lags one move behind the transform, so rays overlap. At 10 units a frame the first
    // covers 0 to 10, the second 0 to 20, the third 10 to 30.
    const Vector3 travel = newPos - oldPos;
    const float length = travel.magnitude();
    RaycastHit hit;
    // A zero travel, as with speed 0, is skipped because the direction is a division by length.
    if (length > 0 && Physics::Raycast(oldPos, travel / length, &hit, length)) {
        newPos = hit.point;
        hasHit = true;
        Strike(hit);
    }
    // Must be read before SetPosition, or the next ray would lose its overlap with the last move.
    oldPos = transform()->position();
    transform()->SetPosition(newPos);
}

void Bullet::Strike(const RaycastHit& hit) {
    const Quaternion facing = Quaternion::FromToRotation(Vector3::up(), hit.normal);
    if (hit.rigidbody) {
        hit.rigidbody->AddForce(transform()->forward() * static_cast<float>(impactForce),
                                ForceMode::Impulse);
    }
    if (impactHoles) {
        PlaceImpacts(hit, facing);
    }
    GameObject* struck = hit.transform->gameObject();
    // Only the struck object's own tag is tested; an object tagged "Player" is still pushed and
    // marked.
    if (!struck->CompareTag(kPlayerTag) && doDamage) {
        struck->SendMessageUpwards(game::Messages::ApplyDamage, damage, false);
    }
    gameObject()->scene()->Destroy(*gameObject(), kLingerAfterHit);
}

void Bullet::PlaceImpacts(const RaycastHit& hit, Quaternion facing) {
    const std::string& surface = hit.transform->gameObject()->tag();
    for (const Ref<GameObject>& effect : impactObjects) {
        // Every template whose name equals the tag is placed, so two of the same name both appear.
        if (effect && effect->name == surface) {
            gameObject()->scene()->Instantiate(*effect, hit.point, facing);
        }
    }
}
