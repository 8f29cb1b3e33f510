/*
 * Gives the weapon HUD tests a soldier without the real weapon code: a fake holder publishes
 * whatever a test writes into its fields, and a fixture builds the screen, the GUI and the object
 * tree around it. A test fills the holder, adds the HUD component it wants, runs frames and then
 * reads the draw list of the last frame. A change to the holder therefore shows in the drawing
 * only after a frame has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GuiSystem.h"
#include "game/SoldierStatus.h"
#include "game/WeaponStatus.h"
#include "hud/register_components.h"

// Stands in for the soldier's weapon holder: publishes the carried weapons, the one in hand and
// the soldier's motor flags as the tests set them.
class FakeWeaponHolder : public engine::Behaviour,
                         public game::WeaponStatus::Source,
                         public game::WeaponRack,
                         public game::SoldierStatus::Source {
public:
    // Null when nothing is in hand, which includes the starting state, where selected is 0 but the
    // rack is empty. The pointer leads into the vector, so replacing or growing carried makes it
    // stale.
    const game::WeaponStatus* CurrentWeaponStatus() const override {
        return selected >= 0 && selected < CarriedCount() ? &carried[selected] : nullptr;
    }
    int CarriedCount() const override { return static_cast<int>(carried.size()); }
    // The index is not checked here, so a caller has to stay below CarriedCount.
    const game::WeaponStatus* CarriedStatus(int index) const override { return &carried[index]; }
    int SelectedIndex() const override { return selected; }
    // Only records the request and leaves selected alone, so a test can tell asking for a switch
    // from making one. -1 means nothing was asked for.
    bool RequestSwitch(int index) override {
        requested = index;
        return true;
    }
    const game::SoldierStatus* CurrentSoldierStatus() const override { return &soldier; }

    std::vector<game::WeaponStatus> carried;
    int selected = 0;
    int requested = -1;
    game::SoldierStatus soldier;
};

// A 1280 × 720 screen with the GUI running, and a soldier root with the fake holder below it.
class WeaponHudTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterHudComponents(engine::ComponentRegistry::Instance());
        engine::ComponentRegistry::Instance().Register<FakeWeaponHolder>("FakeWeaponHolder");
        engine::Screen::SetSize(1280, 720);
        engine.AddSystem(gui);
        scene = &Load([](engine::Scene&) {});
        root = scene->CreateObject("Player");
        holderObject = scene->CreateObject("Weapons", root->transform());
        holder = holderObject->AddComponent<FakeWeaponHolder>();
    }

    void TearDown() override {
        // The GUI is a member of this class and is destroyed before the engine in the base class,
        // so it has to be taken out first.
        engine.RemoveSystem(gui);
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
    }

    static game::WeaponStatus Weapon(std::string name, game::WeaponKind kind, int clip = 0,
                                     int reserve = 0, int grenades = 0) {
        game::WeaponStatus status;
        status.name = std::move(name);
        status.kind = kind;
        status.roundsInClip = clip;
        status.reserve = reserve;
        status.grenades = grenades;
        status.canFire = true;
        return status;
    }

    // Every item of that kind drawn in the last frame.
    std::vector<engine::GuiItem> Drawn(engine::GuiItemKind kind) const {
        std::vector<engine::GuiItem> found;
        for (const engine::GuiItem& item : gui.LastFrame().items()) {
            if (item.kind == kind) {
                found.push_back(item);
            }
        }
        return found;
    }
    std::string TextOf(const engine::GuiItem& item) const {
        // The text is looked up in the latest frame, so an item has to be asked about before
        // another frame runs.
        return std::string(gui.LastFrame().TextOf(item));
    }

    // The tests run 60 frames a second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::GuiSystem gui;
    engine::Scene* scene = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* holderObject = nullptr;
    FakeWeaponHolder* holder = nullptr;
};
