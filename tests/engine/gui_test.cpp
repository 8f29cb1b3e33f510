/*
 * Tests the immediate-mode GUI by running engine frames. A Drawer component calls a test's
 * function from OnGUI, pointer events go in through Input, and a frame then lets the controls
 * react. OnGUI runs twice a frame, for layout and then repaint, so lists of returned values grow
 * by two per frame, while drawn items are recorded once. Tests check those values or the items,
 * vertices and batches of the last frame. GUI positions count y from the top and Input counts it
 * from the bottom, so the fixture's helpers convert between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/ScenarioRunner.h"
#include "engine/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiScenarioSteps.h"
#include "engine/gui/GuiSystem.h"

using namespace engine;

namespace {

// A component whose OnGUI runs whatever the test gives it.
class Drawer : public Behaviour {
public:
    void OnGUI() override {
        // A Drawer may exist before it has been given a function, and calling an empty
        // std::function would throw.
        if (draw) {
            draw(*this);
        }
    }
    // Declaring value as a field is what lets a scenario's expect step read it as TestGun.value.
    void Fields(FieldVisitor& visitor) override { STATE(value); }

    std::function<void(Drawer&)> draw;
    float value = 0;
    GUISkin skin;
    std::vector<float> results;  // what a control returned, one entry per pass
};

// A second type, so slider injection can pick one of the two.
class OtherDrawer : public Drawer {};

// The slider of the rifle's overlay at 1280 x 720: 288 px of track, a 30 px thumb.
constexpr Rect kSlider{64, 417.6f, 128, 288};
// The thumb centre can only travel between 15 px inside each end, half the thumb's height, which
// leaves 258 of the 288 px as travel.
constexpr float kThumbTop = 417.6f + 15;  // thumb centre at the top end
constexpr float kTravel = 288 - 30;

// Examples: value 10 gives 432.6, value 5 gives 432.6 + 129 = 561.6, and value 0 gives 690.6,
// which is 15 px above the track's bottom at 705.6. One unit is 25.8 px.
float YFor(float value) {  // GUI y of the thumb centre for a value of a 10..0 slider
    return kThumbTop + (10 - value) / 10 * kTravel;
}

class GuiTest : public EngineTest {
protected:
    // Input and the screen size are global, so both are put into a known state first. The pixel
    // positions in these tests hold for that size.
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        // Three steps up from this file lead through tests/engine and tests to the project root.
        SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                     "assets");
        // The registered names differ from the class names; slider injection and scenario steps go
        // by the registered ones.
        ComponentRegistry::Instance().Register<Drawer>("TestGun");
        ComponentRegistry::Instance().Register<OtherDrawer>("TestScope");
        engine.AddSystem(gui);
    }
    void TearDown() override {
        // gui is a member of this class and is destroyed before the members of the base class, so
        // it has to leave the engine here.
        engine.RemoveSystem(gui);
        Input::Reset();
    }

    template <class T = Drawer>
    T* Spawn(std::function<void(Drawer&)> draw) {
        T* drawer = nullptr;
        // The callback has run by the time Load returns, so the pointer is set when it is handed
        // back.
        Load([&](Scene& scene) {
            drawer = scene.CreateObject("Drawer")->AddComponent<T>();
            drawer->draw = std::move(draw);
        });
        return drawer;
    }

    // Returns copies in recorded order, so a test can keep them after the next frame replaces the
    // list.
    std::vector<GuiItem> Items(GuiItemKind kind) const {
        std::vector<GuiItem> found;
        for (const GuiItem& item : gui.LastFrame().items()) {
            if (item.kind == kind) {
                found.push_back(item);
            }
        }
        return found;
    }

    // Pointer events at GUI positions (y from the top), each followed by one frame.
    void Press(Vector2 at, bool mouse) {
        // The mouse button event carries no position, so the pointer has to be moved first; a
        // touch event brings its own.
        if (mouse) {
            Input::MoveMouse(FromBottom(at));
            Input::PressMouseButton(0);
        } else {
            // Press, MoveTo and Release share finger id 3, which makes their events one continuous
            // touch.
            Input::TouchEvent(3, FromBottom(at), TouchPhase::Began);
        }
        Frames(1);
    }
    void MoveTo(Vector2 at, bool mouse) {
        if (mouse) {
            Input::MoveMouse(FromBottom(at));
        } else {
            Input::TouchEvent(3, FromBottom(at), TouchPhase::Moved);
        }
        Frames(1);
    }
    void Release(Vector2 at, bool mouse) {
        if (mouse) {
            // Moving before the button goes up lets the final position count, as the drag test
            // expects when it releases at value 3.
            Input::MoveMouse(FromBottom(at));
            Input::ReleaseMouseButton(0);
        } else {
            Input::TouchEvent(3, FromBottom(at), TouchPhase::Ended);
        }
        Frames(1);
    }
    // On a 720 px high screen, GUI y 100 becomes input y 620.
    static Vector2 FromBottom(Vector2 gui) {
        return {gui.x, static_cast<float>(Screen::height()) - gui.y};
    }

    GuiSystem gui;
};

// The slider does not keep the number: the caller passes the current value in and must store what
// comes back, or a drag would have no lasting effect.
void ZoomSlider(Drawer& self) {
    self.value = GUI::VerticalSlider(kSlider, self.value, 10, 0);
}

// ---- VerticalSlider

class SliderDrag : public GuiTest, public ::testing::WithParamInterface<bool> {};

// The parameter is true for the mouse and false for a finger; both must behave alike up to the
// release.
TEST_P(SliderDrag, FollowsThePointerFromTopValueAtTheTopToBottomValueAtTheBottom) {
    const bool mouse = GetParam();
    Drawer* gun = Spawn(ZoomSlider);
    gun->value = 10;
    Frames(1);

    Press({128, YFor(5)}, mouse);  // on the track, away from the thumb: it jumps there
    EXPECT_NEAR(gun->value, 5, 1e-3);
    MoveTo({128, YFor(9)}, mouse);
    EXPECT_NEAR(gun->value, 9, 1e-3);
    MoveTo({128, YFor(0)}, mouse);
    EXPECT_NEAR(gun->value, 0, 1e-3);
    // Outside the rectangle it keeps following, held at the ends.
    MoveTo({900, YFor(7)}, mouse);
    EXPECT_NEAR(gun->value, 7, 1e-3);
    // GUI y 5 lies above the highest thumb centre at 432.6, and 719 below the lowest at 690.6, so
    // the values are held at exactly 10 and 0.
    MoveTo({900, 5}, mouse);
    EXPECT_FLOAT_EQ(gun->value, 10);
    MoveTo({-50, 719}, mouse);
    EXPECT_FLOAT_EQ(gun->value, 0);
    Release({128, YFor(3)}, mouse);
    EXPECT_NEAR(gun->value, 3, 1e-3);

    // Released: the pointer no longer moves it.
    if (mouse) {
        MoveTo({128, YFor(8)}, mouse);
    } else {
        Frames(1);
    }
    EXPECT_NEAR(gun->value, 3, 1e-3);
    const std::vector<GuiItem> sliders = Items(GuiItemKind::Slider);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_NEAR(sliders[0].value, 3, 1e-3);
}

// Names the two runs Mouse and Finger, where the default would be plain numbers.
INSTANTIATE_TEST_SUITE_P(MouseAndFinger, SliderDrag, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "Finger"; });

TEST_F(GuiTest, SliderTakenByItsThumbKeepsTheGripAndIgnoresTouchesThatBeganOutside) {
    Drawer* gun = Spawn(ZoomSlider);
    gun->value = 5;
    Frames(1);

    // Finger 1 starts at x 600, while the track spans 64 to 192. Sliding in later must not take
    // hold, since what counts is where the touch began.
    Input::TouchEvent(1, FromBottom({600, YFor(1)}), TouchPhase::Began);  // outside
    Frames(1);
    Input::TouchEvent(1, FromBottom({128, YFor(1)}), TouchPhase::Moved);  // slides in
    Frames(1);
    EXPECT_FLOAT_EQ(gun->value, 5);

    // The thumb reaches 15 px either side of its centre, so this touch lands on it.
    Press({128, YFor(5) + 10}, false);  // 10 px below the thumb's centre: no jump
    EXPECT_FLOAT_EQ(gun->value, 5);
    // The 10 px offset from the press is kept through the drag. Without it, this position would
    // give about 5.6 instead of 6.
    MoveTo({128, YFor(6) + 10}, false);
    EXPECT_NEAR(gun->value, 6, 1e-3);
}

TEST_F(GuiTest, SliderKeepsAStoredValueBetweenItsEndsEitherWayRound) {
    struct Case {
        float value, top, bottom, expected;
    };
    // Covers values beyond either end, a range that runs upwards from 0 to 15, and a range of zero
    // length, where 3 to 3 must still give 3.
    const Case cases[] = {
        {12, 10, 0, 10}, {-3, 10, 0, 0}, {4, 10, 0, 4}, {20, 0, 15, 15}, {7, 3, 3, 3}};
    for (const Case& c : cases) {
        // The case is captured by copy, so the function does not depend on the loop variable.
        Drawer* drawer = Spawn([c](Drawer& self) {
            self.results.push_back(GUI::VerticalSlider(kSlider, c.value, c.top, c.bottom));
        });
        Frames(1);
        EXPECT_EQ(drawer->results, (std::vector<float>{c.expected, c.expected}))
            << c.value << " on " << c.top << ".." << c.bottom;
    }
}

TEST_F(GuiTest, InjectedSliderValueGoesToTheNextSliderOfThatTypeOnly) {
    Drawer* gun = nullptr;
    OtherDrawer* scope = nullptr;
    Load([&](Scene& scene) {
        gun = scene.CreateObject("Gun")->AddComponent<Drawer>();
        scope = scene.CreateObject("Scope")->AddComponent<OtherDrawer>();
    });
    // The cast gives both list entries the same type, which the braced list needs to deduce its
    // element type.
    for (Drawer* drawer : {gun, static_cast<Drawer*>(scope)}) {
        drawer->value = 2;
        drawer->draw = [](Drawer& self) {
            self.value = GUI::VerticalSlider(kSlider, self.value, 10, 0);
            self.results.push_back(self.value);
        };
    }
    std::string error;
    ASSERT_TRUE(GUI::InjectSliderValue("TestScope", 7, error)) << error;
    Frames(1);
    EXPECT_EQ(scope->results, (std::vector<float>{7, 7}));  // layout takes it, repaint shows it
    EXPECT_EQ(gun->results, (std::vector<float>{2, 2}));

    scope->value = 4;  // consumed once: the game's own value holds again
    Frames(1);
    EXPECT_FLOAT_EQ(scope->value, 4);

    // An injected value is held to the slider's range like a dragged one, so 42 arrives as 10.
    ASSERT_TRUE(GUI::InjectSliderValue("TestGun", 42, error));  // as if dragged: held at 10
    Frames(1);
    EXPECT_FLOAT_EQ(gun->value, 10);
    EXPECT_FLOAT_EQ(scope->value, 4);

    EXPECT_FALSE(GUI::InjectSliderValue("NoSuchType", 1, error));
    EXPECT_NE(error.find("NoSuchType"), std::string::npos);
    // NaN has to be refused up front, because it compares false with both ends and could slip past
    // a range check.
    EXPECT_FALSE(GUI::InjectSliderValue("TestGun", std::nanf(""), error));
}

TEST_F(GuiTest, ScenarioStepsSetTheSliderAndDragItWithATouch) {
    // Makes the "gui" step known to the scenario runner before a scenario uses it.
    RegisterGuiScenarioSteps();
    Drawer* gun = nullptr;
    Load([&](Scene& scene) {
        gun = scene.CreateObject("Gun")->AddComponent<Drawer>();
        gun->draw = ZoomSlider;
        scene.CreateObject("Empty");
    });
    // Each run gets fresh preferences and output streams, while the loaded scene and its slider
    // value carry over from run to run.
    const auto run = [&](const nlohmann::json& steps, std::string* errors = nullptr) {
        PreferenceStore prefs;
        std::ostringstream out, err;
        ScenarioRunner runner(engine, prefs, ScenarioSettings{}, out, err);
        const ScenarioOutcome outcome = runner.Run({{"steps", steps}}, "gui.json");
        if (errors) {
            *errors = err.str();
        }
        return outcome;
    };
    // Scenario touches count y from the bottom: YFor(2) is 639, so this is 720 - 639 = 81.
    const float touchY = Screen::height() - YFor(2);
    // After the first step the thumb centre is at 535.8. The touch at 639 misses the thumb and
    // lands on the track, so the slider jumps to 2.
    EXPECT_EQ(run({{{"gui", "TestGun"}, {"value", 6}},
                   {{"expect", {{"TestGun.value", 6}}}},
                   {{"touch", {{"x", 128}, {"y", touchY}, {"phase", "began"}}}},
                   {{"touch", {{"x", 128}, {"y", touchY}, {"phase", "ended"}}}},
                   {{"expect", {{"TestGun.value", 2}}}}}),
              ScenarioOutcome::Passed);

    // The first two differ in cause: one type was never registered, the other is registered but
    // absent from the scene. The last two lack a usable number, by omission or by type.
    const struct {
        nlohmann::json step;
        std::string reason;
    } broken[] = {
        {{{"gui", "NoSuchType"}, {"value", 1}}, "no component type \"NoSuchType\""},
        {{{"gui", "TestScope"}, {"value", 1}}, "the scene holds no TestScope"},
        {{{"gui", "TestGun"}}, "needs a \"value\""},
        {{{"gui", "TestGun"}, {"value", "high"}}, "needs a \"value\""},
    };
    for (const auto& c : broken) {
        std::string errors;
        // json::array makes certain that a single step is still wrapped as a list of one.
        EXPECT_EQ(run(nlohmann::json::array({c.step}), &errors), ScenarioOutcome::Broken) << c.step;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    }
}

// ---- Button

TEST_F(GuiTest, ButtonClicksWhenPressedAndReleasedInsideInBothPassesOfThatFrame) {
    constexpr Rect kButton{100, 100, 200, 50};
    struct Case {
        Vector2 down, up;
        bool clicks;
    };
    // The button covers x 100 to 300 and y 100 to 150. Press and release may be at different
    // points, but both must be inside: leaving before the release or entering after the press
    // gives no click.
    const Case cases[] = {{{150, 120}, {250, 140}, true},
                          {{150, 120}, {500, 140}, false},
                          {{500, 120}, {150, 120}, false}};
    for (const Case& c : cases) {
        Drawer* drawer = Spawn(
            [&](Drawer& self) { self.results.push_back(GUI::Button(kButton, "Play") ? 1 : 0); });
        Press(c.down, true);
        Release(c.up, true);
        Frames(1);
        // Two passes a frame: the press, the release (the click), the frame after.
        const std::vector<float> clicked{0, 0, 1, 1, 0, 0};
        EXPECT_EQ(drawer->results, c.clicks ? clicked : std::vector<float>(6, 0))
            << "down at " << c.down << ", up at " << c.up;
    }
}

// ---- Layout

TEST_F(GuiTest, LayoutRowPlacesThreeControlsSideBySideSharingTheSpareWidth) {
    // Sets a row whose boxes have no width, and so stretch, against a row of labels fixed at 50 px
    // that must not.
    Spawn([](Drawer&) {
        GUILayout::BeginArea(Rect{0, 0, 1280, 30});
        GUILayout::BeginHorizontal();
        for (const char* name : {"Sniper", "Pistol", "Knife"}) {
            GUILayout::Box(name, {GUILayout::Height(30)});
        }
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
        GUILayout::BeginArea(Rect{10, 400, 300, 300});
        GUILayout::BeginHorizontal();
        for (int i = 0; i < 3; ++i) {
            GUILayout::Label("x", {GUILayout::Width(50)});
        }
        GUILayout::EndHorizontal();
        GUILayout::Box("below the row");
        GUILayout::EndArea();
    });
    Frames(1);

    // Four boxes, not three: the one below the second row is of the same kind and comes last.
    const std::vector<GuiItem> tabs = Items(GuiItemKind::Box);
    ASSERT_EQ(tabs.size(), 4u);
    const float textWidthOfKnife = CalcTextSize("Knife", TextStyle{nullptr, tabs[2].fontSize}).x;
    EXPECT_FLOAT_EQ(tabs[0].rect.x, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(tabs[i].rect.y, 0);
        EXPECT_FLOAT_EQ(tabs[i].rect.height, 30);
        // Being wider than even its own text shows that Knife received a share of the spare width.
        EXPECT_GT(tabs[i].rect.width, textWidthOfKnife);
        if (i > 0) {
            EXPECT_FLOAT_EQ(tabs[i].rect.x, tabs[i - 1].rect.xMax() + GUILayout::kSpacing);
        }
    }
    // The row has to end exactly at the area's right edge, so that no spare width is lost.
    EXPECT_NEAR(tabs[2].rect.xMax(), 1280, 1e-3);

    const std::vector<GuiItem> fixed = Items(GuiItemKind::Label);
    ASSERT_EQ(fixed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Fixed labels start at the area's x of 10 and advance by 50 plus the spacing. The height
        // is taken from the first label, since only the width was set.
        EXPECT_EQ(fixed[i].rect,
                  (Rect{10 + i * (50 + GUILayout::kSpacing), 400, 50, fixed[0].rect.height}));
    }
    // The box stacks below the row and takes the area's width.
    EXPECT_FLOAT_EQ(tabs[3].rect.y, 400 + fixed[0].rect.height + GUILayout::kSpacing);
    EXPECT_FLOAT_EQ(tabs[3].rect.x, 10);
    EXPECT_FLOAT_EQ(tabs[3].rect.width, 300);
}

TEST_F(GuiTest, LayoutButtonInARowClicksWhereTheRowPutIt) {
    Drawer* drawer = Spawn([](Drawer& self) {
        GUILayout::BeginHorizontal();
        GUILayout::Button("Left", {GUILayout::Width(100), GUILayout::Height(40)});
        self.results.push_back(
            GUILayout::Button("Right", {GUILayout::Width(100), GUILayout::Height(40)}));
        GUILayout::EndHorizontal();
    });
    Frames(1);
    Press({150, 20}, false);  // on "Right", 103 px from the left
    Release({150, 20}, false);
    // Three frames of two passes: entries 0 and 1 are before the press, 2 and 3 the press, 4 and 5
    // the release, where the click is reported.
    ASSERT_EQ(drawer->results.size(), 6u);
    EXPECT_EQ(drawer->results[4], 1);
    EXPECT_EQ(drawer->results[5], 1);
}

// ---- Drawing

TEST_F(GuiTest, OnlyTheRepaintPassDraws) {
    int passes = 0;
    Spawn([&](Drawer&) {
        ++passes;
        GUI::Label(Rect{10, 10, 200, 30}, "Score 200");
        GUI::Box(Rect{10, 50, 200, 30}, "Slow Mo: False");
    });
    Frames(1);
    EXPECT_EQ(passes, 2);
    const GuiDrawList& frame = gui.LastFrame();
    // The function ran twice with two controls each, yet only two items are recorded, not four.
    ASSERT_EQ(frame.items().size(), 2u);
    EXPECT_EQ(frame.TextOf(frame.items()[0]), "Score 200");
    EXPECT_EQ(frame.items()[0].rect, (Rect{10, 10, 200, 30}));
    EXPECT_EQ(frame.TextOf(frame.items()[1]), "Slow Mo: False");
    EXPECT_EQ(frame.items()[1].kind, GuiItemKind::Box);
    EXPECT_FALSE(frame.vertices().empty());
    // Shapes are stored as quads of four vertices.
    EXPECT_EQ(frame.vertices().size() % 4, 0u);

    // Outside OnGUI the controls draw nothing and hand back what they were given.
    EXPECT_FALSE(GUI::Button(Rect{0, 0, 1280, 720}, "Outside"));
    EXPECT_FLOAT_EQ(GUI::VerticalSlider(kSlider, 4, 10, 0), 4);
}

TEST_F(GuiTest, SkinChangesTintAndDepthApplyToLaterControlsOfThatComponentOnly) {
    Drawer* rifle = nullptr;
    Load([&](Scene& scene) {
        rifle = scene.CreateObject("Rifle")->AddComponent<Drawer>();
        rifle->draw = [](Drawer& self) {
            // Without this reset the repaint pass would begin with the size of 24 left by the
            // layout pass, and the first label would not come out at 18.
            self.skin.label = GUISkin::DefaultLabelStyle();  // each pass changes it afresh
            // The skin is passed by address, so the edits made through GUI::skin() below land in
            // this component's own member.
            GUI::SetSkin(&self.skin);
            GUI::Label(Rect{0, 0, 100, 30}, "before");
            GUI::skin()->label.fontSize = 24;
            GUI::skin()->label.textColor = Color::black();
            GUI::SetColor(Color(1, 1, 1, 0.5f));
            GUI::SetDepth(-10);
            GUI::Label(Rect{0, 40, 100, 30}, "after");
        };
        scene.CreateObject("Fps")->AddComponent<Drawer>()->draw = [](Drawer&) {
            GUI::Label(Rect{0, 80, 100, 30}, "fresh");
        };
    });
    Frames(1);
    const std::vector<GuiItem> labels = Items(GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 3u);
    // Items keep the order of the calls and are not sorted by depth: the label at depth -10 still
    // comes before the other component's label at depth 0.
    const GuiItem& before = labels[0];
    const GuiItem& after = labels[1];
    const GuiItem& fresh = labels[2];
    EXPECT_EQ(before.fontSize, 18);
    EXPECT_EQ(before.color, Color::white());
    EXPECT_EQ(after.fontSize, 24);
    // The tint multiplies the text colour: black times white at half alpha stays black with alpha
    // 0.5.
    EXPECT_EQ(after.color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(after.depth, -10);
    EXPECT_EQ(fresh.fontSize, 18);  // the next component starts from the default skin
    EXPECT_EQ(fresh.color, Color::white());
    EXPECT_EQ(fresh.depth, 0);
    EXPECT_EQ(rifle->skin.label.fontSize, 24);  // the change stays on the designer's skin
}

TEST_F(GuiTest, LowerDepthIsDrawnLaterAndBatchesMergeByTexture) {
    // DrawTexture gets raw pointers, so these owners stay alive until the batches have been
    // compared.
    const auto red = Texture2D::FromPixels("red", 1, 1, {255, 0, 0, 255});
    const auto blue = Texture2D::FromPixels("blue", 1, 1, {0, 0, 255, 255});
    // Front is created first but has the lowest depth, so creation order alone would give the
    // wrong result. Drawing runs from depth 2 through 0 to -10.
    Load([&](Scene& scene) {
        scene.CreateObject("Front")->AddComponent<Drawer>()->draw = [&](Drawer&) {
            GUI::SetDepth(-10);
            GUI::DrawTexture(Rect{0, 0, 100, 100}, red.get());
        };
        scene.CreateObject("Back")->AddComponent<Drawer>()->draw = [&](Drawer&) {
            GUI::SetDepth(2);
            GUI::DrawTexture(Rect{50, 50, 100, 100}, blue.get());
        };
        scene.CreateObject("Messages")->AddComponent<Drawer>()->draw = [](Drawer&) {
            for (int i = 0; i < 5; ++i) {
                GUI::Box(Rect{900, 100 + 40.0f * i, 300, 30}, "Picked | Rifle");
            }
        };
    });
    Frames(1);
    const GuiDrawList& frame = gui.LastFrame();
    const std::vector<GuiBatch>& batches = frame.batches();
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.front().texture, blue.get());
    EXPECT_EQ(batches.back().texture, red.get());
    // Five boxes with text cost two batches (panel, font), not ten.
    EXPECT_EQ(batches.size(), 4u);
    uint32_t quads = 0;
    for (const GuiBatch& batch : batches) {
        // Batches must follow one another without gaps or overlap, and together account for all
        // the quads in the vertex list.
        EXPECT_EQ(batch.firstQuad, quads);
        quads += batch.quadCount;
    }
    EXPECT_EQ(quads * 4, frame.vertices().size());
}

TEST_F(GuiTest, GroupsOffsetAndCutWhatTheyHold) {
    // 2 x 2 pixels of 4 bytes each make the 16 bytes.
    const auto picture = Texture2D::FromPixels("picture", 2, 2, std::vector<uint8_t>(16, 255));
    Spawn([&](Drawer&) {
        GUI::BeginGroup(Rect{100, 100, 50, 50});
        GUI::DrawTexture(Rect{25, 0, 50, 50}, picture.get());  // its right half sticks out
        GUI::EndGroup();
        // Drawn after the group has ended, so its position counts from the screen's corner again.
        GUI::DrawTexture(Rect{0, 0, 10, 10}, picture.get());
    });
    Frames(1);
    const std::vector<GuiItem> textures = Items(GuiItemKind::Texture);
    ASSERT_EQ(textures.size(), 2u);
    // The item keeps its full 50 px width, moved by the group's origin to 100 + 25 = 125; the cut
    // shows up in the vertices alone.
    EXPECT_EQ(textures[0].rect, (Rect{125, 100, 50, 50}));
    EXPECT_EQ(textures[1].rect, (Rect{0, 0, 10, 10}));
    const std::vector<GuiVertex>& vertices = gui.LastFrame().vertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_FLOAT_EQ(vertices[1].x, 150);   // cut at the group's right edge
    // The visible part runs from 125 to 150, 25 of 50 px, so the texture coordinate has to stop at
    // 0.5. Leaving it at 1 would squeeze the whole picture into the visible half.
    EXPECT_FLOAT_EQ(vertices[1].u, 0.5f);  // showing the left half of the picture
}

}  // namespace
