#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "infantry/register_components.h"
#include "infantry/weapons/SniperAnimation.h"
#include "infantry/weapons/WeaponAnimation.h"

using namespace engine;

namespace {

// A weapon object with a clip player holding clips of the given names and lengths; the test
// moves the clips on itself.
class WeaponClipTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterInfantryComponents(ComponentRegistry::Instance());
        scene = &Load([](Scene&) {});
        weapon = scene->CreateObject("Rifle");
        player = weapon->AddComponent<Animation>();
    }

    void Clip(const std::string& name, float length) {
        player->AddClip(
            AssetRef<AnimationClip>(name, std::make_shared<AnimationClip>(name, length)));
    }

    // Moves the clips on for `seconds` in steps of 1/60 s.
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            player->Advance(1.0f / 60);
        }
    }

    Scene* scene = nullptr;
    GameObject* weapon = nullptr;
    Animation* player = nullptr;
};

TEST_F(WeaponClipTest, TheReloadClipIsStretchedToTheReloadTimeAndFireRestarts) {
    for (const char* name : {"Idle", "Reload", "Fire", "TakeIn", "TakeOut"}) {
        Clip(name, 1);
    }
    auto* animation = weapon->AddComponent<WeaponAnimation>();
    EXPECT_TRUE(player->IsPlaying("Idle"));
    animation->Reloading(2);
    EXPECT_FLOAT_EQ(player->State("Reload")->speed, 0.5f);
    Play(1.9f);
    EXPECT_TRUE(player->IsPlaying("Reload"));
    Play(0.2f);
    EXPECT_FALSE(player->IsPlaying("Reload"));  // played once, stopped at its end

    animation->FireAnimationSpeed = 2;
    animation->Fire();
    Play(0.3f);
    animation->Fire();  // again while it plays: from the start
    EXPECT_FLOAT_EQ(player->State("Fire")->time, 0);
    EXPECT_FLOAT_EQ(player->State("Fire")->speed, 2);
    animation->takeOut();
    EXPECT_TRUE(player->IsPlaying("TakeOut"));
    EXPECT_FALSE(player->IsPlaying("Fire"));
}

// Lengths 0.5, 0.4 and 0.5 with four middle plays over 4 s: s = 2.6 / 4 = 0.65, so the begin
// and end parts play at 0.325 (1.54 s each) and the middle ones at 0.464 (0.86 s each). The
// begin part waits for the 1 s idle clip, and each part fades in over the last 0.3 s of the one
// before: begin 0.7-2.2 s, the middles 1.9-4.6 s, end 4.3-5.8 s.
TEST_F(WeaponClipTest, TheScopedReloadQueuesBeginFourMiddlesAndEnd) {
    for (const auto& [name, length] : {std::pair{"Idle", 1.0f},
                                       {"Reload_1_3", 0.5f},
                                       {"Reload_2_3", 0.4f},
                                       {"Reload_3_3", 0.5f}}) {
        Clip(name, length);
    }
    auto* animation = weapon->AddComponent<SniperAnimation>();
    animation->Reloading(4);
    auto playing = [&] {
        std::string names;
        for (const char* name : {"Idle", "Reload_1_3", "Reload_2_3", "Reload_3_3"}) {
            names += player->IsPlaying(name) ? std::string(name) + " " : "";
        }
        return names;
    };
    Play(1.5f);
    EXPECT_EQ(playing(), "Reload_1_3 ");
    Play(1.5f);
    EXPECT_EQ(playing(), "Reload_2_3 ");
    Play(1.2f);
    EXPECT_EQ(playing(), "Reload_2_3 ");
    Play(0.8f);
    EXPECT_EQ(playing(), "Reload_3_3 ");
    Play(1.0f);
    EXPECT_EQ(playing(), "");
}

TEST_F(WeaponClipTest, AMissingClipPlayerOrClipIsToldOnce) {
    GameObject* bare = scene->CreateObject("Bare");
    auto* animation = bare->AddComponent<WeaponAnimation>();
    animation->Fire();
    animation->Fire();
    EXPECT_EQ(Log::CountContaining("clip player (Animation) on the same object"),
              2u);  // Awake, Fire
    Clip("Idle", 1);
    auto* named = weapon->AddComponent<WeaponAnimation>();
    named->Fire();
    named->Fire();
    EXPECT_EQ(Log::CountContaining("no clip named 'Fire'"), 1u);
}

}  // namespace
