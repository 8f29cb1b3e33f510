#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "infantry/player/SoldierFixture.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponScript.h"

// The soldier of SoldierTest with a weapon holder under its look object: the holder carries a
// WeaponManager and an audio source, and one weapon object per name below it, each with a
// WeaponScript and an audio source. ArmSoldier switches the holder on, which runs the manager's
// creation as a scene load would.
class WeaponRigTest : public SoldierTest {
protected:
    struct WeaponEntry {
        std::string name;
        gunType kind = gunType::KNIFE;
        bool carried = true;
    };

    WeaponManager* ArmSoldier(const std::vector<WeaponEntry>& weapons, int firstIndex = 0) {
        if (!soldier) {
            MakeSoldier();
        }
        holder = Object("Weapons", look->transform()->position(), look->transform());
        holder->SetActive(false);
        holder->AddComponent<engine::AudioSource>()->playOnAwake = false;
        manager = holder->AddComponent<WeaponManager>();
        manager->index = firstIndex;
        weaponObjects.clear();
        for (const WeaponEntry& entry : weapons) {
            engine::GameObject* object =
                Object(entry.name, holder->transform()->position(), holder->transform());
            object->SetActive(false);
            object->AddComponent<engine::AudioSource>()->playOnAwake = false;
            auto* weapon = object->AddComponent<WeaponScript>();
            weapon->weaponName = entry.name;
            weapon->GunType = entry.kind;
            weapon->singleFire = true;
            if (entry.carried) {
                manager->allWeapons.emplace_back(weapon);
            }
            weaponObjects.push_back(object);
        }
        holder->SetActive(true);
        return manager;
    }

    WeaponScript* Weapon(int place) const {
        return weaponObjects[place]->GetComponent<WeaponScript>();
    }
    bool Shown(int place) const { return weaponObjects[place]->activeSelf(); }

    void PressKey(int code) {
        engine::Input::PressKey(code);
        Steps(1);
        engine::Input::ReleaseKey(code);
    }

    engine::GameObject* holder = nullptr;
    WeaponManager* manager = nullptr;
    std::vector<engine::GameObject*> weaponObjects;
};
