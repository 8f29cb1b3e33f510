#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Quaternion.h"
#include "engine/physics/Contacts.h"

// The launcher's grenade: a rigid body that flies nose first along its velocity and explodes
// on its first contact, or `destroyDelay` seconds after launch when that is set (then it
// bounces), or at `timeOut` if it touched nothing. The explosion is a clone of `explosion`
// turned so that its up axis lies along the last contact's normal.
class Projectile : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<Projectile>& operations);

    // Designer fields
    engine::Ref<engine::GameObject> explosion;  // template carrying an ExplosionDamage
    float destroyDelay = 0;  // s; > 0: bounces and explodes this long after launch
    float timeOut = 3;       // s after launch at which a contact grenade explodes anyway
    std::vector<engine::Ref<engine::GameObject>> objectsToDestroy;  // removed with the grenade

    // Runtime state
    engine::ContactPoint contact;  // first contact point of the latest collision
    engine::Quaternion rotation;   // up turned onto the contact normal
    bool isRemote = false;         // passed on to the explosion; the launcher clears it

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Kill();

private:
    bool touched_ = false;  // a contact set `rotation`
    bool killed_ = false;   // contact and time-out may both come; one explosion only
    engine::MissingReference missing_{"Projectile"};
};
