#pragma once

#include <memory>
#include <string>

#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics_fixture.h"
#include "run/GameManager.h"
#include "run/register_components.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"
#include "sniper/register_bullet_components.h"
#include "sniper/register_components.h"

// A physics scene with the GUI running and the level run's flags cleared, for the rifle and
// bullet tests. Frames last one physics step each.
class SniperTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine.AddSystem(gui);
        engine.AddSystem(animations);
        RegisterRunComponents(engine::ComponentRegistry::Instance());
        RegisterSniperComponents(engine::ComponentRegistry::Instance());
        RegisterBulletComponents(engine::ComponentRegistry::Instance());
        GameManager::islevelWin = false;
        GameManager::islevelfailed = false;
        GameManager::HeadShot = 0;
        GameManager::isgamestart = true;
        Qk_Globals::Environment.Reset(nullptr);
        engine::Time::SetTimeScale(1);
    }

    void TearDown() override {
        GameManager::isgamestart = false;
        engine::Time::SetTimeScale(1);
    }

    // A clip of `length` seconds that moves nothing.
    static engine::AssetRef<engine::AnimationClip> Clip(const std::string& name, float length,
                                                        engine::WrapMode mode) {
        auto clip = std::make_shared<engine::AnimationClip>(name, length, mode);
        return engine::AssetRef<engine::AnimationClip>("test/" + name, clip);
    }

    engine::GuiSystem gui;
    engine::AnimationSystem animations;
};
