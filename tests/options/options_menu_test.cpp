/*
 * Drives the options screen through its widgets and keys, and checks the settings, key bindings
 * and messages that come out. SetUp registers the components and loads a scene that Build makes in
 * code, leaving pointers to the menu and widgets. A test opens the menu, changes a widget, a
 * setting or a key, runs frames so the menu can react, and reads back the result. Options and
 * input outlive a test, so they are reset on both sides of it.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Options.h"
#include "options/OptionsMenu.h"
#include "options/register_components.h"

using engine::GameObject;
using engine::KeyCode::Escape;

// The screen in small: three setting rows (a number, the frame-rate cap, a switch) and the
// crouch key's row, with the message line.
class OptionsMenuTest : public GameTest {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        // Starts from the default settings; the rebind test counts on them, with w on forward and
        // c on crouch.
        game::SetOptions({});
        auto& registry = engine::ComponentRegistry::Instance();
        engine::RegisterEngineComponents(registry);
        RegisterOptionsComponents(registry);
        engine.AddScene({"Options", 0, [this](engine::Scene& scene, std::string&) {
                             Build(scene);
                             return true;
                         }});
        ASSERT_TRUE(engine.LoadNow("Options"));
        Frames(1);
    }
    void TearDown() override {
        engine::Input::Reset();
        game::SetOptions({});
    }

    void Build(engine::Scene& scene) {
        GameObject* root = scene.CreateObject("Options");
        menu = root->AddComponent<OptionsMenu>();
        // The menu sits on the root and the widgets under this child, so hiding the panel leaves
        // the menu active to open it again.
        panel = scene.CreateObject("Panel", root->transform());
        panel->SetActive(false);
        const auto widget = [&](const char* name) {
            return scene.CreateObject(name, panel->transform());
        };
        look = widget("Look")->AddComponent<engine::Slider>();
        look->minValue = 0.1f;
        look->maxValue = 3;
        cap = widget("Cap")->AddComponent<engine::Slider>();
        cap->maxValue = 3;
        // The cap slider holds a position, not a rate: 120 shows as position 2, and position 3
        // stores 0, which reads as NO CAP.
        cap->wholeNumbers = true;
        invert = widget("Invert")->AddComponent<engine::Toggle>();
        capText = widget("CapText")->AddComponent<engine::Text>();
        keyText = widget("KeyText")->AddComponent<engine::Text>();
        messageText = widget("Message")->AddComponent<engine::Text>();
        menu->panel = panel;
        // A row takes a setting name, a slider, a toggle and a value text; empty braces mark the
        // parts it does without.
        menu->rows = {{"lookSensitivity", look, {}, {}},
                      {"frameRateCap", cap, {}, capText},
                      {"invertY", {}, invert, {}}};
        menu->bindings = {{"infantry.crouch", keyText}};
        menu->messageText = messageText;
    }

    // Holds the key down for one frame and up for the next, so two presses in a row arrive as
    // separate ones.
    void Press(int key) {
        engine::Input::PressKey(key);
        Frames(1);
        engine::Input::ReleaseKey(key);
        Frames(1);
    }
    const game::Options& options() const { return game::CurrentOptions(); }

    OptionsMenu* menu = nullptr;
    GameObject* panel = nullptr;
    engine::Slider* look = nullptr;
    engine::Slider* cap = nullptr;
    engine::Toggle* invert = nullptr;
    engine::Text* capText = nullptr;
    engine::Text* keyText = nullptr;
    engine::Text* messageText = nullptr;
};

TEST_F(OptionsMenuTest, WidgetsShowTheSettingsAndChangeThemAtOnce) {
    game::Options start;
    start.lookSensitivity = 2;
    start.frameRateCap = 120;
    // Set before Open, so the widgets must take these values from the options and not from their
    // own defaults.
    game::SetOptions(start);
    menu->Open();
    EXPECT_TRUE(game::OptionsScreenOpen());
    EXPECT_FLOAT_EQ(look->value, 2);
    EXPECT_FLOAT_EQ(cap->value, 2);
    EXPECT_FALSE(invert->isOn);

    look->SetValue(0.5f);
    cap->SetValue(3);
    invert->SetIsOn(true);
    Frames(1);
    EXPECT_FLOAT_EQ(options().lookSensitivity, 0.5f);
    EXPECT_EQ(options().frameRateCap, 0);
    EXPECT_EQ(capText->text, "NO CAP");
    EXPECT_TRUE(options().invertY);
}

// F11 changes the fullscreen setting while the screen may be up: the widget follows it
// instead of writing its old state back.
TEST_F(OptionsMenuTest, AChangeMadeElsewhereShowsOnTheWidgets) {
    menu->Open();
    Frames(1);
    game::Options changed = options();
    changed.invertY = true;
    game::SetOptions(changed);
    // Two frames give the menu time to write the toggle's old false back, which the last check
    // would catch.
    Frames(2);
    EXPECT_TRUE(invert->isOn);
    EXPECT_TRUE(options().invertY);
}

TEST_F(OptionsMenuTest, RebindRefusesATakenKeyCancelsOnEscapeAndTakesAFreeOne) {
    menu->Open();
    menu->Rebind("infantry.crouch");
    Frames(1);
    EXPECT_EQ(keyText->text, "...");
    EXPECT_EQ(messageText->text, "PRESS A KEY FOR CROUCH (ESCAPE CANCELS)");

    // A refused key leaves the rebind pending, so the Escape below still has something to cancel.
    Press('w');
    EXPECT_EQ(menu->rebinding, "infantry.crouch") << "still waiting for a free key";
    EXPECT_EQ(messageText->text, "W IS ALREADY BOUND TO FORWARD: PRESS ANOTHER KEY");
    EXPECT_EQ(game::KeyFor(game::Action::Crouch), 'c');

    Press(Escape);
    EXPECT_TRUE(menu->rebinding.empty());
    EXPECT_TRUE(panel->activeSelf()) << "Escape cancelled the rebind, not the screen";
    EXPECT_EQ(game::KeyFor(game::Action::Crouch), 'c');

    menu->Rebind("infantry.crouch");
    Press('x');
    EXPECT_EQ(game::KeyFor(game::Action::Crouch), 'x');
    EXPECT_EQ(keyText->text, "X");

    menu->ResetKeys();
    Frames(1);
    EXPECT_EQ(game::KeyFor(game::Action::Crouch), 'c');
    EXPECT_EQ(keyText->text, "C");

    // With no rebind pending, the same key now closes the screen.
    Press(Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(game::OptionsScreenOpen());
}
