#pragma once

#include <vector>

#include "engine/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One hit of a ray or shape cast.
struct RaycastHit {
    Vector3 point;       // world point where the ray or shape met the collider
    Vector3 normal;      // unit surface normal there, facing the caster
    float distance = 0;  // m from the cast's origin along its direction
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's
    Rigidbody* rigidbody = nullptr;  // the rigid body that carries the collider, if any
};

// One point where two colliders touch.
struct ContactPoint {
    Vector3 point;         // world point
    Vector3 normal;        // unit normal pointing from the other collider towards this one
    float separation = 0;  // m; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter tells one of the two objects about the other.
struct Collision {
    Collider* collider = nullptr;  // the other one's
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;  // at least one
    Vector3 relativeVelocity;  // m/s: the other's velocity minus this one's, before impact
};

// Sides of a character capsule that its last Move touched.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when `flags` holds any of `wanted`.
constexpr bool HasAny(CollisionFlags flags, CollisionFlags wanted) {
    return (flags & wanted) != CollisionFlags::None;
}

// What OnControllerColliderHit tells a character capsule's object about one touched collider.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the touched collider's rigid body, if any
    Transform* transform = nullptr;  // the touched collider's
    GameObject* gameObject = nullptr;
    Vector3 point;          // world contact point on the capsule's surface
    Vector3 normal;         // unit surface normal of the touched collider, facing the capsule
    Vector3 moveDirection;  // unit direction of the sweep that touched it (down for landings)
    float moveLength = 0;   // m moved in that sweep before the touch
};

}  // namespace engine
