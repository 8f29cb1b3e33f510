// A busy second on the soldier's range: twenty bullets a second (twenty in flight at any time,
// one in ten striking the loose bodies), three grenades in flight whose blasts push the thirty
// bodies, against the same range with the bodies alone. One headless frame of 1/60 s each.
#include <benchmark/benchmark.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "infantry/register_components.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/ExplosionDamage.h"
#include "infantry/weapons/Projectile.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;  // s
constexpr int kFramesPerShot = 3;      // twenty shots a second
constexpr int kFramesPerGrenade = 20;  // three launches a second, each about a second aloft
constexpr int kBodies = 30;

// The range: ground, thirty loose crates 30 m out, and the bullet, grenade and blast templates.
struct Range {
    explicit Range(bool firing) : firing(firing) {
        Log::SetEcho(false);
        RegisterEngineComponents(ComponentRegistry::Instance());
        RegisterInfantryComponents(ComponentRegistry::Instance());
        engine.AddSystem(physics);
        engine.AddScene({"Range", 0, [this](Scene& scene, std::string&) {
                             Build(scene);
                             return true;
                         }});
        engine.LoadNow(0);
        scene = &engine.activeScene();
        for (int frame = 0; frame < 120; ++frame) {  // the bodies settle, the fire starts
            Frame();
        }
    }

    void Build(Scene& built) {
        auto* ground = built.CreateObject("Ground")->AddComponent<BoxCollider>();
        ground->size = {200, 1, 200};
        ground->transform()->SetPosition({0, -0.5f, 0});
        for (int i = 0; i < kBodies; ++i) {
            GameObject* crate = built.CreateObject("Crate" + std::to_string(i));
            crate->transform()->SetPosition({(i % 6) * 1.2f - 3, 0.5f + (i / 6) * 1.01f, 30});
            crate->AddComponent<BoxCollider>();
            crate->AddComponent<Rigidbody>()->mass = 5;
        }
        bullet = built.CreateTemplate("Bullet");
        auto* flight = bullet->AddComponent<Bullet>();
        flight->speed = 300;
        flight->life = 1;
        GameObject* blast = built.CreateTemplate("Blast");
        auto* damage = blast->AddComponent<ExplosionDamage>();
        damage->explosionPower = 500;
        damage->explosionTimeout = 0.5f;
        grenade = built.CreateTemplate("Grenade");
        grenade->AddComponent<SphereCollider>()->radius = 0.06f;
        grenade->AddComponent<Rigidbody>()->mass = 0.5f;
        grenade->AddComponent<Projectile>()->explosion = blast;
    }

    void Frame() {
        if (firing) {
            Fire();
        }
        engine.RunFrame(kFrame);
        ++frame;
    }

    // Most shots go up the open lane; every tenth strikes a crate. Grenades lob onto the pile.
    void Fire() {
        if (frame % kFramesPerShot == 0) {
            const bool strike = (frame / kFramesPerShot) % 10 == 0;
            const Vector3 towards = strike ? Vector3{0, 1.5f, 30} : Vector3{40, 2, 300};
            const Vector3 muzzle{0, 1.5f, 0};
            GameObject* shot =
                scene->Instantiate(*bullet, muzzle, Quaternion::LookRotation(towards - muzzle));
            shot->GetComponent<Bullet>()->doDamage = true;
        }
        if (frame % kFramesPerGrenade == 0) {
            GameObject* lob = scene->Instantiate(*grenade, {0, 1.5f, 2}, Quaternion::identity());
            lob->GetComponent<Rigidbody>()->SetVelocity({0, 4.5f, 27});
        }
    }

    PhysicsWorld physics;
    Engine engine;
    Scene* scene = nullptr;
    GameObject* bullet = nullptr;
    GameObject* grenade = nullptr;
    bool firing;
    long frame = 0;
};

size_t InFlight(const Scene& scene) {
    return scene.FindObjectsOfType<Bullet>().size();
}

void BM_WeaponsBusyFrame_Baseline(benchmark::State& state) {
    Range range(false);
    for (auto _ : state) {
        range.Frame();
    }
}
BENCHMARK(BM_WeaponsBusyFrame_Baseline)->Unit(benchmark::kMillisecond);

void BM_WeaponsBusyFrame_Engine(benchmark::State& state) {
    Range range(true);
    for (auto _ : state) {
        range.Frame();
    }
    state.counters["bullets_in_flight"] = static_cast<double>(InFlight(*range.scene));
    state.counters["grenades_in_flight"] =
        static_cast<double>(range.scene->FindObjectsOfType<Projectile>().size());
}
BENCHMARK(BM_WeaponsBusyFrame_Engine)->Unit(benchmark::kMillisecond);

}  // namespace
