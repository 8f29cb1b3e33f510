/*
 * Checks three HUD components against the engine's clock, sound sources and GUI: a slow-motion
 * toggle, a frame counter and a hook for animation events. Each test adds its component to the
 * fixture's scene, drives it with keys, frames or messages, and reads the text drawn last or the
 * state it changed. Time scale, fixed step and the counter's switch are static, so TearDown resets
 * them for the next test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiSystem.h"
#include "hud/AnimationEvent.h"
#include "hud/FramesPerSecond.h"
#include "hud/SlowMotionEffect.h"
#include "hud/register_components.h"

using namespace engine;

namespace {

// A scene with the GUI running and two sound sources, one at pitch 0.8.
class HudTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudComponents(ComponentRegistry::Instance());
        engine.AddSystem(gui);
        scene = &Load([](Scene&) {});
        music = scene->CreateObject("Music")->AddComponent<AudioSource>();
        music->pitch = 0.8f;
        steps = scene->CreateObject("Steps")->AddComponent<AudioSource>();
    }

    void TearDown() override {
        // The GUI belongs to this fixture and goes before the engine does, so it is removed while
        // both exist.
        engine.RemoveSystem(gui);
        FramesPerSecond::shown = false;
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
    }

    // Runs two frames, one that sees the key go down and one that sees it come up, so the next
    // call is a new press again.
    void PressQ() {
        Input::PressKey('q');
        Frames(1);
        Input::ReleaseKey('q');
        Frames(1);
    }

    // The text of the first item of that kind drawn in the last frame; empty when none.
    std::string Drawn(GuiItemKind kind) const {
        const GuiDrawList& list = gui.LastFrame();
        for (const GuiItem& item : list.items()) {
            if (item.kind == kind) {
                return std::string(list.TextOf(item));
            }
        }
        return {};
    }

    GuiSystem gui;
    Scene* scene = nullptr;
    AudioSource* music = nullptr;
    AudioSource* steps = nullptr;
};

TEST_F(HudTest, QTogglesSlowMotionTimePhysicsStepPitchAndTheBox) {
    scene->CreateObject("Effect")->AddComponent<SlowMotionEffect>();
    Frames(1);
    EXPECT_EQ(Drawn(GuiItemKind::Box), "Slow Mo: False");

    PressQ();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The physics step shrinks to a quarter, from 0.02 to 0.005, although time only halves.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    // The pitch is set to 0.5, not scaled: half of the music's 0.8 would be 0.4.
    EXPECT_FLOAT_EQ(music->pitch, 0.5f);
    EXPECT_FLOAT_EQ(steps->pitch, 0.5f);
    EXPECT_EQ(Drawn(GuiItemKind::Box), "Slow Mo: True");

    AudioSource* later = scene->CreateObject("Later")->AddComponent<AudioSource>();
    Frames(1);
    EXPECT_FLOAT_EQ(later->pitch, 1);  // made during slow motion: its own pitch

    later->pitch = 0.7f;
    PressQ();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Leaving slow motion sets the sources to pitch 1. Neither the music's 0.8 nor the 0.7 given
    // to the later source comes back.
    EXPECT_FLOAT_EQ(music->pitch, 1);
    EXPECT_FLOAT_EQ(later->pitch, 1);
    EXPECT_EQ(Drawn(GuiItemKind::Box), "Slow Mo: False");
}

TEST_F(HudTest, QWhilePausedDoesNothing) {
    auto* effect = scene->CreateObject("Effect")->AddComponent<SlowMotionEffect>();
    // A time scale of 0 is the pause. If the key were obeyed, the scale would become 0.5 and the
    // game would run on behind the pause.
    Time::SetTimeScale(0);
    PressQ();
    EXPECT_FALSE(effect->slowMotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(music->pitch, 0.8f);
}

// At 60 frames a second the counter shows the real-time rate, whatever the time scale; a
// frozen frame neither counts nor spoils the average.
TEST_F(HudTest, FrameCounterShowsTheRealTimeRateWithTwoDecimals) {
    FramesPerSecond::shown = true;
    auto* counter = scene->CreateObject("Counter")->AddComponent<FramesPerSecond>();
    // At half speed 60 frames cover only half a second of game time, so a counter using scaled
    // time would show 120.
    Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_EQ(Drawn(GuiItemKind::Label), "");  // nothing before the first interval ends
    Frames(60);
    EXPECT_EQ(counter->fps, "60.00");
    EXPECT_EQ(Drawn(GuiItemKind::Label), "60.00");
    Time::SetTimeScale(0);
    // Counting these five frames without adding any time for them would push the next average
    // above 60.
    Frames(5);
    Time::SetTimeScale(1);
    Frames(31);
    EXPECT_EQ(counter->fps, "60.00");

    FramesPerSecond::shown = false;  // not asked for: measured, never drawn
    // The rate is still kept up to date in the field, while the label stays empty.
    Frames(31);
    EXPECT_EQ(counter->fps, "60.00");
    EXPECT_EQ(Drawn(GuiItemKind::Label), "");
}

TEST_F(HudTest, AnimationEventSwitchesItsTextOn) {
    GameObject* text = scene->CreateObject("Text");
    // Switched off first, so that only the hook can have made it active.
    text->SetActive(false);
    GameObject* door = scene->CreateObject("Door");
    auto* hook = door->AddComponent<AnimationEvent>();
    hook->text.Reset(text);
    // Goes by the method's name as a string, the way an animation event calls it, to any component
    // on the door that answers.
    door->SendMessage("Enable");
    EXPECT_TRUE(text->activeSelf());

    // With no target the call has to return after logging, not reach through the empty reference.
    hook->text.Reset(nullptr);
    hook->Enable();
    EXPECT_TRUE(Log::Contains("Enable: text is not set"));
}

}  // namespace
