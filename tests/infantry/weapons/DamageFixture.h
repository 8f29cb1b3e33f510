#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics_fixture.h"
#include "infantry/register_components.h"

// Records every "ApplyDamage" its object (or a child) receives.
class DamageCounter : public engine::Behaviour {
public:
    static void Operations(engine::OperationList<DamageCounter>& operations) {
        operations.Add("ApplyDamage", &DamageCounter::ApplyDamage);
    }
    void ApplyDamage(float damage) { received.push_back(damage); }

    std::vector<float> received;
};

// A physics scene with the infantry types and the damage counter registered.
class DamageTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterInfantryComponents(engine::ComponentRegistry::Instance());
        engine::ComponentRegistry::Instance().Register<DamageCounter>("DamageCounter");
    }

    void StepSeconds(float seconds) {
        Steps(static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime())));
    }

    // A box that counts its damage, optionally a loose body.
    DamageCounter* Target(const std::string& name, engine::Vector3 position, bool loose = false,
                          engine::Vector3 size = engine::Vector3::one()) {
        engine::BoxCollider* box = Box(name, position, size);
        if (loose) {
            box->gameObject()->AddComponent<engine::Rigidbody>();
        }
        return box->gameObject()->AddComponent<DamageCounter>();
    }

    // A template (never active, cloned only) with one component of type T.
    template <class T>
    T* Template(const std::string& name) {
        engine::GameObject* object = scene->CreateTemplate(name);
        return object->AddComponent<T>();
    }
};
