#pragma once

#include <vector>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics_fixture.h"
#include "game/AimScope.h"
#include "game/Options.h"
#include "game/WeaponStatus.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/FPSinput.h"
#include "infantry/player/WalkSway.h"
#include "infantry/register_components.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/WeaponScript.h"

// The scope overlay's slider as the weapon reads it, set by the test.
class SliderStub : public engine::Behaviour, public game::AimScope {
public:
    float SliderValue() const override { return slider; }
    float slider = 0;
};

// Publishes the one weapon's status to the look, as the weapon manager does.
class StatusPublisherStub : public engine::Behaviour, public game::WeaponStatus::Source {
public:
    const game::WeaponStatus* CurrentWeaponStatus() const override {
        return weapon ? &weapon->Status() : nullptr;
    }
    engine::Ref<WeaponScript> weapon;
};

// Counts the "ApplyDamage" messages an object receives and what they carried.
class StrikeCounter : public engine::Behaviour {
public:
    static void Operations(engine::OperationList<StrikeCounter>& operations) {
        operations.Add("ApplyDamage", &StrikeCounter::ApplyDamage);
    }
    void ApplyDamage(int damage) {
        ++hits;
        total += damage;
    }
    int hits = 0;
    int total = 0;
};

// The soldier's rig on flat ground, facing +z: the root "Player" with its capsule and motor, the
// camera holder 1.6 up with the vertical look and the main camera (60 degrees), the walk sway
// with the weapon holder, the publishing holder, and one weapon "Weapon" with its audio source,
// scope slider and a muzzle 0.5 ahead. Bullets are clones of a still template (speed 0), so
// they stay where the shot left them.
class WeaponTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
        RegisterInfantryComponents(registry);
        registry.Register<SliderStub>("SliderStub");
        registry.Register<StatusPublisherStub>("StatusPublisherStub");
        registry.Register<StrikeCounter>("StrikeCounter");
        engine::Input::Reset();
        engine::Random::InitState(7);
        game::Options options;
        options.fieldOfView = 60;  // the player's view, as the main camera's
        game::SetOptions(options);
        Ground();

        root = Object("Player", {0, 0, 0});
        root->SetTag("Player");
        auto* capsule = root->AddComponent<engine::CharacterController>();
        capsule->height = 2;
        capsule->radius = 0.4f;
        capsule->center = {0, 1, 0};
        holderObject = Object("CameraHolder", {0, 1.6f, 0}, root->transform());
        motor = root->AddComponent<FPScontroller>();
        root->AddComponent<FPSinput>();  // fills the player command the weapon fires by
        motor->lookObj = holderObject;
        look = holderObject->AddComponent<FPSMouseLook>();
        look->axes = RotationAxes::MouseY;
        engine::GameObject* cameraObject =
            Object("MainCamera", {0, 1.6f, 0}, holderObject->transform());
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        engine::GameObject* swayObject =
            Object("WalkSway", {0, 1.6f, 0}, holderObject->transform());
        sway = swayObject->AddComponent<WalkSway>();
        engine::GameObject* weaponHolder =
            Object("WeaponHolder", {0.25f, 1.3f, 0.4f}, swayObject->transform());
        publisher = weaponHolder->AddComponent<StatusPublisherStub>();

        bulletTemplate = scene->CreateTemplate("BulletTemplate");
        auto* bullet = bulletTemplate->AddComponent<Bullet>();
        bullet->speed = 0;
        bullet->life = 100;

        weaponObject = Object("Weapon", {0.25f, 1.3f, 0.4f}, weaponHolder->transform());
        weaponObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
        scope = weaponObject->AddComponent<SliderStub>();
        muzzle = Object("Muzzle", {0.25f, 1.3f, 0.9f}, weaponObject->transform());
        weapon = weaponObject->AddComponent<WeaponScript>();
        weapon->firePoint = muzzle->transform();
        weapon->machineGun.bullet = bulletTemplate;
        weapon->ShotGun.bullet = bulletTemplate;
        weapon->Aim.smoothTime = 0.2f;
        publisher->weapon = weapon;
    }

    void TearDown() override {
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
    }

    // Frames of `dt` seconds lasting `seconds` in all (at least one).
    void Run(float seconds, double dt = 1.0 / 60) {
        const long frames = std::max(1L, std::lround(seconds / dt));
        for (long i = 0; i < frames; ++i) {
            engine.RunFrame(dt);
        }
    }

    // Fire1 held (left control) for `seconds`, then let go.
    void HoldFire(float seconds, double dt = 1.0 / 60) {
        engine::Input::PressKey(engine::KeyCode::LeftControl);
        Run(seconds, dt);
        engine::Input::ReleaseKey(engine::KeyCode::LeftControl);
    }

    // A key goes down for one frame of `dt`, and is up in the next.
    void Tap(int key, double dt = 1.0 / 60) {
        engine::Input::PressKey(key);
        engine.RunFrame(dt);
        engine::Input::ReleaseKey(key);
        engine.RunFrame(dt);
    }

    void Pull(double dt = 1.0 / 60) { Tap(engine::KeyCode::LeftControl, dt); }

    // The bullets the shots have left in the scene.
    std::vector<Bullet*> Bullets() const { return scene->FindObjectsOfType<Bullet>(); }

    engine::GameObject* root = nullptr;
    engine::GameObject* holderObject = nullptr;
    FPScontroller* motor = nullptr;
    FPSMouseLook* look = nullptr;
    engine::Camera* camera = nullptr;
    WalkSway* sway = nullptr;
    StatusPublisherStub* publisher = nullptr;
    engine::GameObject* bulletTemplate = nullptr;
    engine::GameObject* weaponObject = nullptr;
    SliderStub* scope = nullptr;
    engine::GameObject* muzzle = nullptr;
    WeaponScript* weapon = nullptr;
};
