/*
 * Polls the launcher's ammo count every physics step and switches the listed objects to match. The
 * WeaponScript beside it is looked up once, in Start.
 */
#include "infantry/weapons/AmmoDeactivator.h"

#include "engine/GameObject.h"
#include "infantry/weapons/WeaponScript.h"

void AmmoDeactivator::Fields(engine::FieldVisitor& visitor) {
    FIELD(objectsToDeactivate);
}

void AmmoDeactivator::Start() {
    weapon_ = GetComponent<WeaponScript>();
}

void AmmoDeactivator::FixedUpdate() {
    if (!weapon_ || weapon_->GunType != gunType::GRENADE_LAUNCHER) {
        return;
    }
    // Any count other than 0 reads as loaded.
    const bool loaded = weapon_->grenadeLauncher.ammoCount != 0;
    for (const engine::Ref<engine::GameObject>& shown : objectsToDeactivate) {
        if (shown) {
            shown->SetActive(loaded);
        }
    }
}
