/*
 * Loads the shipped MainMenu scene with the UI system running and checks its wiring and its
 * layout. One test follows each level button to the call it makes and the panel it lies under; the
 * other switches the menu's screens on by hand at several window sizes and compares the rectangles
 * of what shows. Both reach the panels through the MainMenuManager that SetUp finds after one
 * frame, so the order of its panel lists matters here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/ShippedSceneTest.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "menus/Levels.h"
#include "menus/MainMenuManager.h"

using namespace engine;

namespace {

// Adds a UI system to the engine before the scene loads and keeps a plain pointer to the scene's
// menu manager. That pointer is good only while the scene stays loaded, which holds for the length
// of one test.
class MenuSceneTest : public ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        engine.AddSystem(ui);
        ASSERT_TRUE(engine.LoadNow("MainMenu"));
        engine.RunFrame(1.0 / 60.0);
        menu = engine.activeScene().FindObjectOfType<MainMenuManager>();
        ASSERT_NE(menu, nullptr);
    }
    // The screen size is global and outlives the fixture, so it is put back to 1280 by 720 for
    // whichever test runs next. The UI system is a member here and leaves the engine before the
    // base tears down.
    void TearDown() override {
        engine.RemoveSystem(ui);
        Screen::SetSize(1280, 720);
        ShippedSceneTest::TearDown();
    }

    // Looks among switched-off objects too, since most screens are off at any moment. It returns a
    // value, so it cannot use an ASSERT macro, which works only in functions returning void; a
    // missing path is recorded as a failure.
    GameObject* Find(const std::string& path) {
        GameObject* found = engine.activeScene().FindPath(path, true);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }

    // The object, or one of its parents, is `ancestor`.
    static bool Under(const GameObject* object, const GameObject* ancestor) {
        // The walk starts at the object itself, so an object counts as being under itself, and
        // ends at the scene root, whose parent is null.
        for (const Transform* at = object->transform(); at; at = at->parent()) {
            if (at->gameObject() == ancestor) {
                return true;
            }
        }
        return false;
    }

    UiSystem ui;
    MainMenuManager* menu = nullptr;
};

// Every level from 1 to 15 and 21 to 30 has one button, which passes its own number to the
// menu's level choice and sits where the menu's reopening after a level expects it: 1 to 10 on
// the first page, 11 to 15 on the second, the timed levels in the timed list.
TEST_F(MenuSceneTest, EachLevelButtonCallsItsOwnNumberOnItsPage) {
    // These sizes are asserted, not just expected, because the code below indexes both lists and
    // would read past the end of a shorter one.
    ASSERT_EQ(menu->Menupanel.size(), 8u);
    ASSERT_EQ(menu->LevelSelectedpanel.size(), 2u);
    const GameObject* list = menu->Menupanel[3].get();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->transform()->childCount(), 2);
    // The two pages must be the first two children of the level list, in this order, so reordering
    // children in the scene breaks the test even if every reference still resolves.
    EXPECT_EQ(menu->LevelSelectedpanel[0].get(), list->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(menu->LevelSelectedpanel[1].get(), list->transform()->GetChild(1)->gameObject());

    std::set<int> numbers;
    // The true argument includes inactive objects; without it, buttons on pages that are not
    // showing would be missed.
    for (const Levels* level : engine.activeScene().FindObjectsOfType<Levels>(true)) {
        const int number = level->LevelNumber;
        SCOPED_TRACE(number);
        // The set's insert reports false in second when the number was already there, which
        // catches two buttons sharing one level.
        EXPECT_TRUE(numbers.insert(number).second) << "two buttons for one level";
        const auto* button = level->gameObject()->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.size(), 1u);
        const UiCall& call = button->onClick[0];
        EXPECT_EQ(call.target.get(), menu->gameObject());
        EXPECT_EQ(call.operation, "LevelSelection");
        EXPECT_EQ(call.argument, UiCallArgument::Int);
        EXPECT_EQ(call.intArgument, number);
        // For example, level 10 belongs on the first page, 11 on the second, and 21 falls through
        // both comparisons to panel 4, the timed list.
        const GameObject* page = number <= 10   ? menu->LevelSelectedpanel[0].get()
                                 : number <= 15 ? menu->LevelSelectedpanel[1].get()
                                                : menu->Menupanel[4].get();
        EXPECT_TRUE(Under(level->gameObject(), page));
    }
    // Builds 1 to 15 and 21 to 30, 25 numbers in all. Comparing whole sets catches a missing level
    // as well as a stray one such as 16.
    std::set<int> expected;
    for (int number = 1; number <= 30; ++number) {
        if (number <= 15 || number > 20) {
            expected.insert(number);
        }
    }
    EXPECT_EQ(numbers, expected);
    EXPECT_FALSE(Log::Contains("error")) << "a reference of the menu scene is missing";
}

// On every screen of the menu and at narrow and wide screens alike, the buttons that show
// together lie on the screen and apart from each other. A swiped row counts as its view.
TEST_F(MenuSceneTest, ButtonsStayOnScreenAndApartAtEveryAspect) {
    struct MenuScreen {
        const char* name;
        std::vector<const char*> on;   // switched on after every panel is off
        std::vector<const char*> off;  // views inside those switched off
        const char* root;              // the buttons looked at are below it
    };
    // Overlay screens such as settings and quit switch Home on as well, but their root limits the
    // check to the overlay's own buttons, which may cover those of Home. The rifle and level
    // screens name sibling views to switch off, because switching off a panel does not change the
    // flags of the views inside it.
    const std::vector<MenuScreen> screens = {
        {"home", {"Canvas/Home"}, {}, "Canvas/Home"},
        {"settings", {"Canvas/Home", "Canvas/Settings"}, {}, "Canvas/Settings"},
        {"quit", {"Canvas/Home", "Canvas/Quit"}, {}, "Canvas/Quit"},
        {"rifle",
         {"Canvas/Rifle", "Canvas/Rifle/Main"},
         {"Canvas/Rifle/Upgrade", "Canvas/Rifle/Choice"},
         "Canvas/Rifle"},
        {"upgrade",
         {"Canvas/Rifle", "Canvas/Rifle/Upgrade"},
         {"Canvas/Rifle/Main", "Canvas/Rifle/Choice"},
         "Canvas/Rifle"},
        {"choice",
         {"Canvas/Rifle", "Canvas/Rifle/Choice"},
         {"Canvas/Rifle/Main", "Canvas/Rifle/Upgrade"},
         "Canvas/Rifle"},
        {"mission", {"Canvas/Mission"}, {}, "Canvas/Mission"},
        {"page 1",
         {"Canvas/Levels", "Canvas/Levels/Page1"},
         {"Canvas/Levels/Page2"},
         "Canvas/Levels"},
        {"page 2",
         {"Canvas/Levels", "Canvas/Levels/Page2"},
         {"Canvas/Levels/Page1"},
         "Canvas/Levels"},
        {"timed", {"Canvas/Timed"}, {}, "Canvas/Timed"},
    };
    // The shapes run from 4 to 3 (960 by 720 and 1024 by 768) through 16 to 9 up to 20 to 9 (2400
    // by 1080).
    for (const auto& [width, height] :
         {std::pair{1280, 720}, {960, 720}, {1024, 768}, {1680, 720}, {2400, 1080}}) {
        Screen::SetSize(width, height);
        const Rect screenArea(0, 0, static_cast<float>(width), static_cast<float>(height));
        for (const MenuScreen& shown : screens) {
            SCOPED_TRACE(std::string(shown.name) + " at " + std::to_string(width) + "x" +
                         std::to_string(height));
            // Starting from all panels off keeps the previous screen's buttons out of this one.
            // The on list comes next and the off list last.
            for (const Ref<GameObject>& panel : menu->Menupanel) {
                panel->SetActive(false);
            }
            for (const char* path : shown.on) {
                Find(path)->SetActive(true);
            }
            for (const char* path : shown.off) {
                Find(path)->SetActive(false);
            }
            engine.RunFrame(1.0 / 60.0);  // lays the grids out

            std::vector<std::pair<std::string, Rect>> areas;
            const GameObject* root = Find(shown.root);
            // Without the true argument the search skips inactive objects, so only rows showing on
            // this screen are collected.
            for (const ScrollRect* row : engine.activeScene().FindObjectsOfType<ScrollRect>()) {
                if (Under(row->gameObject(), root)) {
                    areas.emplace_back(row->gameObject()->name, row->viewRect());
                }
            }
            for (const Button* button : engine.activeScene().FindObjectsOfType<Button>()) {
                const GameObject* object = button->gameObject();
                // A button inside a scrolling row may lie far outside the screen until it is
                // swiped into view. The row's view rectangle, added above, stands in for it.
                if (Under(object, root) && !object->GetComponentInParent<ScrollRect>()) {
                    areas.emplace_back(object->name,
                                       object->GetComponent<RectTransform>()->screenRect());
                }
            }
            // With no rectangles the loops below would check nothing and the screen would pass, so
            // an empty list has to fail.
            ASSERT_FALSE(areas.empty());
            for (size_t i = 0; i < areas.size(); ++i) {
                const auto& [name, area] = areas[i];
                EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.xMax() <= screenArea.xMax() &&
                            area.yMax() <= screenArea.yMax())
                    << name << " leaves the screen";
                // Starting at i + 1 compares each pair once and never an area with itself.
                for (size_t j = i + 1; j < areas.size(); ++j) {
                    EXPECT_FALSE(area.Overlaps(areas[j].second))
                        << name << " covers " << areas[j].first;
                }
            }
        }
    }
}

}  // namespace
