#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics_fixture.h"
#include "game/PlayerCommand.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/register_components.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponScript.h"

// The soldier's root "Player" (tagged "Player") on flat ground with a motor the test drives:
// the motor is switched off so its flags (Walking, Running, grounded, crouch, prone) hold
// what the test writes. Each frame of Steps runs one physics step of 0.02 s.
class BodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterInfantryComponents(engine::ComponentRegistry::Instance());
        engine::Input::Reset();
        engine::Time::SetFixedDeltaTime(0.02f);
        Ground();
        soldier = Object("Player", {0, 0, 0});
        soldier->SetTag("Player");
        motor = soldier->AddComponent<FPScontroller>();
        motor->SetEnabled(false);
    }

    void TearDown() override {
        engine::Input::Reset();
        game::PlayerCommand::Current().Clear();
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    // The motor's flags, as the bob, footsteps and body clips read them.
    void Moving(bool walking, bool running = false, bool grounded = true) {
        motor->Walking = walking;
        motor->Running = running;
        motor->grounded = grounded;
    }
    void Stance(bool crouch, bool prone) {
        motor->crouch = crouch;
        motor->prone = prone;
    }

    void StepSeconds(float seconds) {
        Steps(static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime())));
    }

    // The key goes down in the next frame and is released after it.
    void Tap(int key) {
        engine::Input::PressKey(key);
        Steps(1);
        engine::Input::ReleaseKey(key);
        Steps(1);
    }

    // A weapon manager below the root with one weapon object per name. The holder stays
    // switched off, so the manager never runs: the test puts a weapon in hand through
    // SelectedWeapon.
    WeaponManager* Arm(const std::vector<std::string>& names) {
        engine::GameObject* holder = Object("Weapons", {0, 1.5f, 0}, soldier->transform());
        holder->SetActive(false);
        manager = holder->AddComponent<WeaponManager>();
        for (const std::string& name : names) {
            auto* weapon = Object(name, {}, holder->transform())->AddComponent<WeaponScript>();
            weapon->weaponName = name;
            manager->allWeapons.emplace_back(weapon);
        }
        return manager;
    }
    WeaponScript* Weapon(size_t place) const { return manager->allWeapons[place].get(); }
    void Select(size_t place) { manager->SelectedWeapon = manager->allWeapons[place]; }

    static engine::AssetRef<engine::AudioClip> Sound(const std::string& name) {
        return engine::AssetRef<engine::AudioClip>(
            "test/" + name,
            engine::AudioClip::FromSamples(name, std::vector<float>(2205, 0.2f), 22050));
    }

    engine::GameObject* soldier = nullptr;
    FPScontroller* motor = nullptr;
    WeaponManager* manager = nullptr;
};
