/*
 * Builds small scenes through Load and compares widgets' screen rectangles, draw items and
 * vertices with numbers worked out by hand. Pointers to the objects are kept in locals for the
 * checks that follow. Plain rectangles can be read straight after a change, while grid placement
 * and drawn output are read after Frames has run. Layout input counts y upward and screen
 * rectangles count it downward, so expected values flip that sign. Widget values are also read and
 * written by text address.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Preferences.h"
#include "engine/ScenarioAddress.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Allows a thousandth of a pixel for float arithmetic. Failures are reported at these lines, so
// callers that loop over cases set SCOPED_TRACE to name the case.
void ExpectRect(const Rect& found, const Rect& expected) {
    EXPECT_NEAR(found.x, expected.x, 1e-3);
    EXPECT_NEAR(found.y, expected.y, 1e-3);
    EXPECT_NEAR(found.width, expected.width, 1e-3);
    EXPECT_NEAR(found.height, expected.height, 1e-3);
}

// Size is the span between the anchors plus sizeDelta, and anchoredPosition moves the pivot away
// from the anchor. In the bottom right case the pivot lands at (1280 - 5, 720 - 5) = (1275, 715),
// so a 40 x 30 rect ending there starts at (1235, 685).
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels from the top left of a 1280 x 720 canvas
};

}  // namespace

TEST_F(UiTest, RectanglesFollowAnchorsPivotsAndPositions) {
    // In the bar case pivot y 0 is the bottom edge, 10 above the middle at 350, so the top is at
    // 350 - 60 = 290.
    const RectCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"top left, y up", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 20, 100, 50}},
        {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 30}, {1235, 685, 40, 30}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1260, 700}},
        {"bar across the middle",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 10},
         {0, 60},
         {0, 290, 1280, 60}},
        {"pivot off the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 1},
         {0, 0},
         {200, 100},
         {440, 360, 200, 100}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = nullptr;
        Load([&](Scene& scene) {
            GameObject* widget = scene.CreateObject("W", MakeCanvas(scene)->transform());
            rect = widget->AddComponent<RectTransform>();
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
            rect->pivot = c.pivot;
            rect->anchoredPosition = c.anchoredPosition;
            rect->sizeDelta = c.sizeDelta;
        });
        ExpectRect(rect->screenRect(), c.expected);
    }
}

TEST_F(UiTest, NestedRectanglesScaleWithTheScreenHeightAndTheTransform) {
    Screen::SetSize(1920, 1080);  // 1.5 screen pixels per canvas unit
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
    Load([&](Scene& scene) {
        panel = MakeWidget(scene, "Panel", MakeCanvas(scene), {100, 100, 200, 100});
        inner = scene.CreateObject("Inner", panel->transform());
        auto* rect = inner->AddComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {-20, -20};
    });
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {150, 150, 300, 150});
    // The inner rect is 20 units smaller each way, 180 x 80, which at 1.5 gives 270 x 120. size()
    // stays in canvas units, hence 180 below.
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), {165, 165, 270, 120});
    EXPECT_NEAR(inner->GetComponent<RectTransform>()->size().x, 180, 1e-3);

    // The transform moves (canvas units, y up) and scales about the pivot, children with it.
    panel->transform()->SetLocalPosition({10, 20, 0});
    panel->transform()->SetLocalScale({2, 2, 1});
    // Moving 10 right and 20 up is 15 and 30 pixels, taking the corner from (150, 150) to (165,
    // 120). Scaling leaves that corner in place because the panel's pivot is its top left. The
    // inner margin doubles from 15 to 30 pixels.
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {165, 120, 600, 300});
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), {195, 150, 540, 240});
}

TEST_F(UiTest, GridPlacesSwitchedOnChildrenInCells) {
    // Three columns need 3 x 100 + 2 x 10 = 320 of the 330 units; a fourth would need 430.
    // Starting at the upper right reverses the order within that 320 wide block, which stays at
    // the left, so the first cell is at 220 and not 230.
    struct GridCase {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        std::vector<Rect> expected;  // screen rects of the children, switched-off one skipped
    };
    // A 330 x 200 panel at the top left, cells 100 x 50 with 10 x 5 between: three columns.
    const GridCase cases[] = {
        {"rows from the top left",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 55, 100, 50}}},
        {"rows from the top right",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         {{220, 0, 100, 50}, {110, 0, 100, 50}, {0, 0, 100, 50}, {220, 55, 100, 50}}},
        {"columns of two",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRowCount,
         {{0, 0, 100, 50}, {0, 55, 100, 50}, {110, 0, 100, 50}, {110, 55, 100, 50}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> cells;
        Load([&](Scene& scene) {
            GameObject* panel = MakeWidget(scene, "Panel", MakeCanvas(scene), {0, 0, 330, 200});
            auto* grid = panel->AddComponent<GridLayoutGroup>();
            grid->cellSize = {100, 50};
            grid->spacing = {10, 5};
            grid->startCorner = c.corner;
            grid->startAxis = c.axis;
            // constraintCount keeps its default here, and the FixedRowCount case depends on that
            // being 2.
            grid->constraint = c.constraint;
            for (int i = 0; i < 5; ++i) {
                cells.push_back(MakeImage(scene, "Cell" + std::to_string(i), panel, {}));
            }
            // A switched-off child leaves no gap: cells[3] takes the third place and cells[4] the
            // fourth.
            cells[2]->SetActive(false);
        });
        Frames(1);
        const GameObject* placed[] = {cells[0], cells[1], cells[3], cells[4]};
        for (size_t i = 0; i < 4; ++i) {
            ExpectRect(placed[i]->GetComponent<RectTransform>()->screenRect(), c.expected[i]);
        }
    }
}

TEST_F(UiTest, ACentredRowOfCellsSitsAtWholePitchesFromItsPivot) {
    // The level list: one row of n cells in content (n + 2) cells wide, so each cell's local x
    // is a whole multiple of cell + spacing and the middle one is at 0.
    std::vector<GameObject*> cells;
    Load([&](Scene& scene) {
        GameObject* row = scene.CreateObject("Row", MakeCanvas(scene)->transform());
        auto* rect = row->AddComponent<RectTransform>();
        // The three cells and their two gaps take 640 of these 1040 units, leaving 200 on either
        // side. The first centre is then 300 from the left edge, 220 short of the middle at 520.
        rect->sizeDelta = {5 * 200 + 2 * 20, 300};
        auto* grid = row->AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 300};
        grid->spacing = {20, 0};
        grid->childAlignment = TextAnchor::MiddleCenter;
        grid->constraint = GridConstraint::FixedRowCount;
        grid->constraintCount = 1;
        for (int i = 0; i < 3; ++i) {
            cells.push_back(MakeImage(scene, "Cell" + std::to_string(i), row, {}));
            // With a central pivot, localPosition is the cell's centre; a corner pivot would shift
            // it by half a cell and the middle one would not read 0.
            cells.back()->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        }
    });
    Frames(1);
    EXPECT_EQ(cells[0]->transform()->localPosition().x, -220);
    EXPECT_EQ(cells[1]->transform()->localPosition().x, 0);
    EXPECT_EQ(cells[2]->transform()->localPosition().x, 220);
    EXPECT_EQ(cells[1]->transform()->localPosition().y, 0);
}

TEST_F(UiTest, CanvasesDrawInSortingOrderAndSkipSwitchedOffWidgets) {
    GameObject* hidden = nullptr;
    GameObject* bar = nullptr;
    Load([&](Scene& scene) {
        // The canvas with the higher order is made first, so drawing in creation order would fail
        // the text check below.
        GameObject* top = MakeCanvas(scene, 5);
        GameObject* bottom = MakeCanvas(scene, 0);
        auto* label = MakeWidget(scene, "Label", top, {0, 0, 300, 40})->AddComponent<Text>();
        label->text = "Score 200";
        label->fontSize = 20;
        MakeWidget(scene, "Under", bottom, {0, 0, 300, 40})->AddComponent<Text>()->text = "Under";
        hidden = MakeWidget(scene, "Hidden", bottom, {0, 0, 10, 10});
        hidden->AddComponent<Text>()->text = "Hidden";
        hidden->SetActive(false);
        bar = MakeImage(scene, "Bar", bottom, {0, 100, 400, 20});
        bar->GetComponent<Image>()->imageType = ImageType::Filled;
        bar->GetComponent<Image>()->fillAmount = 0.25f;
    });
    Frames(1);
    std::vector<std::string> texts;
    // Points into the last frame's items, so it is read before Frames runs again.
    const GuiItem* fill = nullptr;
    for (const GuiItem& item : ui.LastFrame().items()) {
        if (item.kind == GuiItemKind::Label) {
            texts.emplace_back(ui.LastFrame().TextOf(item));
            if (texts.back() == "Score 200") {
                EXPECT_EQ(item.fontSize, 20);
            }
        } else if (item.kind == GuiItemKind::Texture) {
            fill = &item;
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Under", "Score 200"}));
    ASSERT_TRUE(fill);
    // Filled draws part of the rect: 0.25 of 400 is 100.
    EXPECT_NEAR(fill->rect.width, 100, 1e-3);
    EXPECT_FALSE(ui.LastFrame().batches().empty());

    bar->GetComponent<Image>()->fillAmount = 3;  // kept within 0..1 when drawn
    Frames(1);
    for (const GuiItem& item : ui.LastFrame().items()) {
        if (item.kind == GuiItemKind::Texture) {
            EXPECT_NEAR(item.rect.width, 400, 1e-3);
        }
    }
}

TEST_F(UiTest, BestFitTakesTheLargestSizeThatFits) {
    Text* text = nullptr;
    Load([&](Scene& scene) {
        text = MakeWidget(scene, "T", MakeCanvas(scene), {0, 0, 120, 30})->AddComponent<Text>();
        text->text = "LEVEL 12";
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 8;
        text->resizeTextMaxSize = 60;
    });
    const Rect area = text->GetComponent<RectTransform>()->screenRect();
    const int size = text->PixelSizeFor(area, 1);
    // Strictly between the limits, so the size comes from fitting the text and not from either
    // bound.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    TextStyle style{nullptr, size, Color::white(), Color::clear(), TextAnchor::UpperLeft, true};
    EXPECT_LE(CalcTextHeight(text->text, style, area.width), area.height);
    // One size up must be too tall, which makes size the largest that fits and not just one that
    // does.
    style.fontSize = size + 1;
    EXPECT_GT(CalcTextHeight(text->text, style, area.width), area.height);
}

TEST_F(UiTest, TheScenarioRunnerReadsAndWritesWidgetState) {
    Load([&](Scene& scene) {
        GameObject* root = MakeCanvas(scene);
        MakeWidget(scene, "Score", root, {})->AddComponent<Text>()->text = "200";
        auto* bar = MakeImage(scene, "Bar", root, {});
        bar->GetComponent<Image>()->fillAmount = 0.5f;
        MakeImage(scene, "Sound", root, {})->AddComponent<Toggle>();
        MakeImage(scene, "Zoom", root, {})->AddComponent<Slider>()->value = 0.25f;
        MakeImage(scene, "List", root, {})->AddComponent<ScrollRect>()->velocity = {900, 0};
    });
    PreferenceStore prefs;
    // An address is a component and field, with an object path and colon in front where needed.
    // Four objects carry an Image, so the bar is named by path. Toggle.isOn is not set above, so
    // true is its default.
    const std::pair<const char*, nlohmann::json> readings[] = {
        {"Text.text", "200"},
        {"Canvas/Bar:Image.fillAmount", 0.5},
        {"Toggle.isOn", true},
        {"Slider.value", 0.25},
        {"ScrollRect.velocity", nlohmann::json::array({900, 0})},
        {"Canvas/Score:Text.text", "200"},
    };
    for (const auto& [address, expected] : readings) {
        std::string error;
        const auto target = ResolveAddress(engine.activeScene(), prefs, address, error);
        ASSERT_TRUE(target) << address << ": " << error;
        EXPECT_EQ(target->read().value, expected) << address;
    }
    std::string error;
    const auto text = ResolveAddress(engine.activeScene(), prefs, "Text.text", error);
    ASSERT_TRUE(text->write("Level 3", error)) << error;
    // Read from the component itself, to show that the write reached the scene.
    EXPECT_EQ(engine.activeScene().FindPath("Canvas/Score")->GetComponent<Text>()->text, "Level 3");
}

// A picture turned about its vertical axis narrows as a turning card about its pivot, and
// past edge-on it shows its back: the same width, the picture mirrored.
TEST_F(UiTest, ATurnAboutTheVerticalAxisNarrowsAndMirrorsThePicture) {
    GameObject* card = nullptr;
    Load([&](Scene& scene) {
        card = MakeImage(scene, "Card", MakeCanvas(scene), {100, 100, 400, 100});
        auto* rect = card->GetComponent<RectTransform>();
        // The card turns about its pivot, so that goes to the centre, and the anchored position
        // changes with it to keep the card at x 100 to 500.
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {300, -150};  // centre at (300, 150) from the top left
    });
    // Width is 400 times the cosine without its sign: 60 and 300 degrees give 0.5 and 120 gives
    // -0.5, all 200 wide. A negative cosine means the back is showing, and leftU is then 1.
    struct TurnCase {
        float degrees;
        float width;  // screen pixels, about the centre x = 300
        float leftU;  // the texture column at the picture's left edge
    };
    for (const TurnCase& turn : {TurnCase{0, 400, 0}, TurnCase{60, 200, 0}, TurnCase{120, 200, 1},
                                 TurnCase{180, 400, 1}, TurnCase{300, 200, 0}}) {
        SCOPED_TRACE(turn.degrees);
        card->transform()->SetLocalEulerAngles({0, turn.degrees, 0});
        Frames(1);
        // The rectangle keeps a positive width when the back shows; the mirroring appears in the
        // texture coordinates.
        ExpectRect(card->GetComponent<RectTransform>()->screenRect(),
                   {300 - turn.width / 2, 100, turn.width, 100});
        const std::vector<GuiVertex>& corners = ui.LastFrame().vertices();
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_NEAR(corners[0].x, 300 - turn.width / 2, 1e-3);
        EXPECT_NEAR(corners[0].u, turn.leftU, 1e-4);
        // Corner 1 is at the picture's other side, so it has the opposite column: 1 at 0 degrees,
        // 0 at 120.
        EXPECT_NEAR(corners[1].u, 1 - turn.leftU, 1e-4);
    }
}
