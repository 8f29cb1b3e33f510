#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/physics/Contacts.h"

// The soldier's bullet, cloned at the muzzle by a shot. It flies straight at `speed`, looks for
// a hit with a ray over each frame's move (from where it was one move earlier, so a surface
// right at the muzzle is found by the first ray), and on its first hit stops, pushes the body,
// places the impact effects named after the surface's tag and sends "ApplyDamage".
class Bullet : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    int speed = 500;          // units/s
    float life = 3;           // s until the bullet removes itself
    int damage = 20;          // sent with "ApplyDamage"
    int impactForce = 10;     // impulse given to a struck rigid body, N s
    bool impactHoles = true;  // place impact effects
    bool doDamage = false;    // send "ApplyDamage" on a hit; each shot sets it on its clone
    std::vector<engine::Ref<engine::GameObject>> impactObjects;  // templates named after tags

    // Runtime state
    engine::Vector3 velocity;  // speed × the forward direction at start
    engine::Vector3 newPos;    // where this frame's move ends
    engine::Vector3 oldPos;    // where the bullet was before its last move
    bool hasHit = false;       // the first hit stops it

    void Start() override;
    void Update() override;

private:
    void Strike(const engine::RaycastHit& hit);
    void PlaceImpacts(const engine::RaycastHit& hit, engine::Quaternion facing);
};
