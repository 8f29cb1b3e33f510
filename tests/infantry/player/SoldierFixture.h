#pragma once

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics_fixture.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/FPSinput.h"
#include "infantry/player/LadderPlayer.h"
#include "infantry/register_components.h"

// Counts the motor's and the ladder's messages on the soldier's root.
class SoldierMessages : public engine::Behaviour {
public:
    static void Operations(engine::OperationList<SoldierMessages>& operations) {
        operations.Add("OnJump", &SoldierMessages::Jumped);
        operations.Add("OnFall", &SoldierMessages::Fell);
        operations.Add("OnLand", &SoldierMessages::Landed);
        operations.Add("OnExternalVelocity", &SoldierMessages::Pushed);
    }
    void Jumped() { ++jumps; }
    void Fell() { ++falls; }
    void Landed() { ++landings; }
    void Pushed() { ++pushes; }

    int jumps = 0;
    int falls = 0;
    int landings = 0;
    int pushes = 0;
};

// The infantry rig on flat ground (top at y = 0): the root "Player" (tagged "Player") with its
// capsule (2 high, radius 0.4, centre 1 up), motor, input driver and ladder player; the look
// object 2 up as its child and the main camera on it. Stances ease fast (crouchSmooth 0.1) so
// tests see them settle. Each frame of Steps runs one physics step of 0.02 s.
class SoldierTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
        RegisterInfantryComponents(registry);
        registry.Register<SoldierMessages>("SoldierMessages");
        engine::Input::Reset();
        Ground();
    }

    void TearDown() override {
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
    }

    // Makes the soldier with its feet at `feet`; withInput false leaves the motor's inputs to
    // the test.
    FPScontroller* MakeSoldier(engine::Vector3 feet = {0, 0, 0}, bool withInput = true) {
        soldier = Object("Player", feet);
        soldier->SetTag("Player");
        capsule = soldier->AddComponent<engine::CharacterController>();
        capsule->height = 2;
        capsule->radius = 0.4f;
        capsule->center = {0, 1, 0};
        capsule->skinWidth = 0.02f;
        look = Object("LookObj", feet + engine::Vector3{0, 2, 0}, soldier->transform());
        camera = look->AddComponent<engine::Camera>();
        motor = soldier->AddComponent<FPScontroller>();
        motor->lookObj = look;
        motor->movement.crouchSmooth = 0.1f;
        if (withInput) {
            input = soldier->AddComponent<FPSinput>();
        }
        climber = soldier->AddComponent<LadderPlayer>();
        messages = soldier->AddComponent<SoldierMessages>();
        return motor;
    }

    // Holds the keys named (engine key names, "w", "LeftShift", "Space"...) for `seconds`.
    template <class... Keys>
    void Hold(float seconds, Keys... keys) {
        (engine::Input::PressKey(*engine::KeyCodeFromName(keys)), ...);
        StepSeconds(seconds);
        (engine::Input::ReleaseKey(*engine::KeyCodeFromName(keys)), ...);
    }

    // A key goes down for one frame; the next frame's physics step acts on it.
    void Tap(const char* key) {
        Hold(engine::Time::fixedDeltaTime(), key);
        Steps(1);
    }

    // Steps until `done` holds or `seconds` have passed; whether it holds.
    template <class Done>
    bool StepUntil(Done done, float seconds) {
        for (long i = std::lround(seconds / engine::Time::fixedDeltaTime()); i > 0 && !done();
             --i) {
            Steps(1);
        }
        return done();
    }

    void StepSeconds(float seconds) {
        Steps(static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime())));
    }

    engine::Vector3 Feet() const { return soldier->transform()->position(); }

    engine::GameObject* soldier = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::GameObject* look = nullptr;
    engine::Camera* camera = nullptr;
    FPScontroller* motor = nullptr;
    FPSinput* input = nullptr;
    LadderPlayer* climber = nullptr;
    SoldierMessages* messages = nullptr;
};
