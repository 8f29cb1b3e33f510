#pragma once

#include <string>

#include "EngineFixture.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// An engine with a physics world and an empty loaded scene that tests fill; Steps runs whole
// physics steps, one per frame.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine.AddSystem(physics);
        scene = &Load([](engine::Scene&) {});
    }

    engine::GameObject* Object(const std::string& name, engine::Vector3 position,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* object = scene->CreateObject(name, parent);
        object->transform()->SetPosition(position);
        return object;
    }

    engine::BoxCollider* Box(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size = engine::Vector3::one()) {
        auto* box = Object(name, position)->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }

    // The flat ground: its top at y = 0.
    engine::BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

    // The frame lasts a hair longer than the step: the float step read back from Time is a
    // hair shorter than the clock's own, and frames of exactly that length would skip steps.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(engine::Time::fixedDeltaTime() + 1e-7);
        }
    }

    engine::PhysicsWorld physics;
    engine::Scene* scene = nullptr;
};
