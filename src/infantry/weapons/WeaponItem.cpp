/*
 * Passes the item to the soldier's WeaponPickUp when a collider whose root is tagged Player enters
 * the trigger, and withdraws it when such a collider leaves.
 */
#include "infantry/weapons/WeaponItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "infantry/weapons/WeaponPickUp.h"

using namespace engine;

namespace {

// The pick-up of the soldier whose collider it is, or null for anything else.
WeaponPickUp* SoldierPickUp(Collider* other) {
    GameObject* root = other->transform()->root()->gameObject();
    return root->CompareTag("Player") ? root->GetComponent<WeaponPickUp>() : nullptr;
}

}  // namespace

void WeaponItem::OnTriggerEnter(Collider* other) {
    if (WeaponPickUp* pickUp = SoldierPickUp(other)) {
        pickUp->AssignWeapon(gameObject());
    }
}

void WeaponItem::OnTriggerExit(Collider* other) {
    WeaponPickUp* pickUp = SoldierPickUp(other);
    // Withdraws only its own offer: where two triggers overlap, the item entered later may already
    // hold WeaponToPick.
    if (pickUp && pickUp->WeaponToPick.get() == gameObject()) {
        pickUp->WeaponToPick = nullptr;
    }
}
