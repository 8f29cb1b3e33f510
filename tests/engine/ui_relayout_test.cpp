// Rectangles and grid cells are worked out again only when something they come from changed:
// the frame after any change draws and hits exactly what a scene built that way from the
// start draws and hits, and frames with nothing changed do no layout work.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ScenarioAddress.h"
#include "engine/ui/GridLayoutGroup.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// The widgets a change is made to.
struct Menu {
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;  // 400 x 300 with a grid of five cells filling it
    GameObject* cells = nullptr;
    GameObject* side = nullptr;  // 200 x 100 with a badge filling it
};

// What a frame shows and what a tap at each point hits.
struct Picture {
    std::vector<GuiVertex> vertices;
    std::vector<std::string> hits;
};

bool SameVertices(const std::vector<GuiVertex>& a, const std::vector<GuiVertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(GuiVertex)) == 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(Scene&, Menu&)> change;
};

}  // namespace

class UiRelayoutTest : public UiTest {
protected:
    Menu Build(Scene& scene) {
        Menu menu;
        menu.canvas = MakeCanvas(scene);
        menu.panel = MakeImage(scene, "Panel", menu.canvas, {100, 100, 400, 300});
        menu.cells = scene.CreateObject("Cells", menu.panel->transform());
        auto* area = menu.cells->AddComponent<RectTransform>();
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->sizeDelta = {0, 0};
        auto* grid = menu.cells->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        for (int i = 0; i < 5; ++i) {
            MakeImage(scene, "Cell" + std::to_string(i), menu.cells, {});
        }
        menu.side = MakeImage(scene, "Side", menu.canvas, {600, 100, 200, 100});
        GameObject* badge = MakeImage(scene, "Badge", menu.side, {});
        auto* fill = badge->GetComponent<RectTransform>();
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        fill->sizeDelta = {-20, -20};
        return menu;
    }

    Picture Take() {
        Picture picture{ui.LastFrame().vertices(), {}};
        for (float y = 5; y < 720; y += 15) {
            for (float x = 5; x < 1280; x += 15) {
                const GameObject* hit = ui.HitTest({x, y});
                picture.hits.push_back(hit ? hit->name : std::string());
            }
        }
        return picture;
    }

    void TearDown() override {
        UiTest::TearDown();
        Screen::SetSize(1280, 720);
    }
};

TEST_F(UiRelayoutTest, TheFrameAfterAChangeShowsWhatAFreshLayoutShows) {
    PreferenceStore prefs;
    const auto set = [&prefs](Scene& scene, const char* address, const nlohmann::json& value) {
        std::string error;
        const auto target = ResolveAddress(scene, prefs, address, error);
        ASSERT_TRUE(target) << address << ": " << error;
        ASSERT_TRUE(target->write(value, error)) << address << ": " << error;
    };
    const ChangeCase cases[] = {
        {"anchored position",
         [](Scene&, Menu& m) {
             m.side->GetComponent<RectTransform>()->anchoredPosition += {30, -20};
         }},
        {"size, so the grid has fewer columns",
         [](Scene&, Menu& m) {
             m.panel->GetComponent<RectTransform>()->sizeDelta = {250, 200};
         }},
        {"pivot",
         [](Scene&, Menu& m) {
             m.side->GetComponent<RectTransform>()->pivot = {1, 1};
         }},
        {"anchors",
         [](Scene&, Menu& m) {
             auto* rect = m.side->GetComponent<RectTransform>();
             rect->anchorMin = {0.5f, 0};
             rect->anchorMax = {1, 0.5f};
         }},
        {"transform moved",
         [](Scene&, Menu& m) {
             m.panel->transform()->SetLocalPosition({40, -30, 0});
         }},
        {"transform scaled",
         [](Scene&, Menu& m) {
             m.panel->transform()->SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"turned as a card",
         [](Scene&, Menu& m) {
             m.side->transform()->SetLocalEulerAngles({0, 120, 0});
         }},
        {"screen resized", [](Scene&, Menu&) { Screen::SetSize(1920, 1080); }},
        {"reference resolution",
         [](Scene&, Menu& m) {
             m.canvas->GetComponent<Canvas>()->referenceResolution = {960, 540};
         }},
        {"a cell switched off",
         [](Scene&, Menu& m) {
             m.cells->transform()->GetChild(1)->gameObject()->SetActive(false);
         }},
        {"a cell moved by game code: the grid puts it back",
         [](Scene&, Menu& m) {
             m.cells->transform()->GetChild(2)->SetLocalPosition({5, 5, 0});
         }},
        {"a cell added", [](Scene& scene, Menu& m) { MakeImage(scene, "Cell5", m.cells, {}); }},
        {"a widget reparented",
         [](Scene&, Menu& m) { m.side->transform()->SetParent(m.panel->transform(), false); }},
        {"a picture added to the grid's object",
         [](Scene&, Menu& m) { m.cells->AddComponent<Image>()->color = Color::red(); }},
        {"a widget made a canvas of its own",
         [](Scene&, Menu& m) { m.side->AddComponent<Canvas>(); }},
        {"grid spacing through a scenario set",
         [&](Scene& scene, Menu&) {
             set(scene, "Canvas/Panel/Cells:GridLayoutGroup.spacing", {30, 0});
         }},
        {"grid start corner through a scenario set",
         [&](Scene& scene, Menu&) {
             set(scene, "Canvas/Panel/Cells:GridLayoutGroup.startCorner", "LowerRight");
         }},
        {"size through a scenario set",
         [&](Scene& scene, Menu&) {
             set(scene, "Canvas/Side:RectTransform.sizeDelta", {50, 300});
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(1280, 720);
        Menu menu;
        Scene& warm = Load([&](Scene& scene) { menu = Build(scene); });
        Frames(3);
        c.change(warm, menu);
        Frames(1);
        const Picture changed = Take();

        // Made with the change already in place: what laying out from scratch shows.
        Screen::SetSize(1280, 720);
        Load([&](Scene& scene) {
            menu = Build(scene);
            c.change(scene, menu);
        });
        Frames(1);
        const Picture expected = Take();

        EXPECT_TRUE(SameVertices(changed.vertices, expected.vertices));
        EXPECT_EQ(changed.hits, expected.hits);
    }
}

TEST_F(UiRelayoutTest, FramesWithNothingChangedDoNoLayoutWork) {
    Menu menu;
    Load([&](Scene& scene) { menu = Build(scene); });
    Frames(2);
    const long rects = RectTransform::layoutCount();
    const long grids = GridLayoutGroup::layoutCount();
    Frames(5);
    Tap(150, 110);  // a press and a lift hit-test the widgets, and lay out nothing
    EXPECT_EQ(RectTransform::layoutCount(), rects);
    EXPECT_EQ(GridLayoutGroup::layoutCount(), grids);

    // Moving the side widget works out it and its badge again, once, and leaves the grid.
    menu.side->GetComponent<RectTransform>()->anchoredPosition.x += 10;
    Frames(3);
    EXPECT_EQ(RectTransform::layoutCount(), rects + 2);
    EXPECT_EQ(GridLayoutGroup::layoutCount(), grids);

    // A grid field places the cells once; the three cells off the first column move.
    menu.cells->GetComponent<GridLayoutGroup>()->spacing.x = 20;
    Frames(3);
    EXPECT_EQ(GridLayoutGroup::layoutCount(), grids + 1);
    EXPECT_EQ(RectTransform::layoutCount(), rects + 2 + 3);
}

// What the UI keeps of each object's parts goes with a removed part or object; new objects
// without pictures, which may take the old ones' place in memory, show and take nothing.
TEST_F(UiRelayoutTest, RemovedPartsAndObjectsAreNeitherDrawnNorHit) {
    Menu menu;
    Scene& scene = Load([&](Scene& built) { menu = Build(built); });
    Frames(2);
    ASSERT_EQ(ui.HitTest({700, 150})->name, "Badge");

    scene.Destroy(*menu.side->transform()->GetChild(0)->gameObject()->GetComponent<Image>());
    Frames(2);
    EXPECT_EQ(ui.HitTest({700, 150})->name, "Side");
    EXPECT_EQ(ui.LastFrame().vertices().size(), 8u * 4u - 4u);

    scene.Destroy(*menu.side);
    Frames(2);
    EXPECT_EQ(ui.HitTest({700, 150}), nullptr);
    for (int i = 0; i < 4; ++i) {
        MakeWidget(scene, "Plain" + std::to_string(i), menu.canvas, {600, 100, 200, 100});
    }
    Frames(2);
    EXPECT_EQ(ui.HitTest({700, 150}), nullptr);
    EXPECT_EQ(ui.LastFrame().vertices().size(), 6u * 4u);
}
