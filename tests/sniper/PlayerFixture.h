#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Camera.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics_fixture.h"
#include "game/Progress.h"
#include "menus/MainMenuManager.h"
#include "platform/CharacterMotor.h"
#include "run/GameManager.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/register_components.h"

// A sniper post on flat ground: the player object with its capsule, motor and controller,
// the view camera 1.6 m up as its child. Each frame runs one physics step.
class PlayerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterSniperComponents(engine::ComponentRegistry::Instance());
        engine::Preferences::SetFloat(game::ProgressKeys::stabilityslider, 0.0f);
        engine::Preferences::SetFloat(game::ProgressKeys::stabilityslider1, 0.0f);
        MainMenuManager::GunSelected = 1;
        GameManager::isgamestart = true;
        Ground();
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        MainMenuManager::GunSelected = 0;
        GameManager::isgamestart = false;
    }

    // Makes the player; the stability rule reads the store and the chosen rifle as it wakes.
    FPSController* MakePlayer() {
        player = Object("Player", {0, 0.02f, 0});
        auto* capsule = player->AddComponent<engine::CharacterController>();
        capsule->center = {0, 1, 0};
        capsule->skinWidth = 0.02f;
        motor = player->AddComponent<platform::CharacterMotor>();
        controller = player->AddComponent<FPSController>();
        view = Object("View", {0, 1.62f, 0}, player->transform())->AddComponent<engine::Camera>();
        return controller;
    }

    // Adds the gun holder and rifles named as given under the view camera, in that order.
    GunHanddle* MakeHolder(std::initializer_list<const char*> rifles) {
        holder = player->AddComponent<GunHanddle>();
        holder->FPScamera = view;
        view->fieldOfView = 50;
        for (const char* name : rifles) {
            guns.push_back(
                Object(name, {0.2f, 1.4f, 0.5f}, view->transform())->AddComponent<Gun>());
        }
        return holder;
    }

    // The point the view camera rests at, in the player's space.
    static constexpr engine::Vector3 kViewRest{0, 1.6f, 0};

    engine::GameObject* player = nullptr;
    platform::CharacterMotor* motor = nullptr;
    FPSController* controller = nullptr;
    engine::Camera* view = nullptr;
    GunHanddle* holder = nullptr;
    std::vector<Gun*> guns;
};
