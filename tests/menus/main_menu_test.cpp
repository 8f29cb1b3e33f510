/*
 * Checks the main menu from outside: each test stores preferences or static fields, opens the
 * menu, presses buttons by name or the back key, and compares the panels, views, sounds, ad calls
 * and stored values that result. Tables of rows cover navigation, back, upgrades and the return
 * from a level. A row that needs a fresh start reopens the menu, while the navigation tables keep
 * one menu and rearrange it for each row. Clicked resets the sound as it reads it, so it has to be
 * asked once per press for the next answer to be right.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MenuFixture.h"
#include "engine/Transform.h"

using namespace engine;
namespace keys = game::ProgressKeys;

namespace {

// Turns a set into readable failure text: panels 0 and 7 give "{ 0 7 }" and an empty set gives "{
// }".
std::string Describe(const std::set<int>& on) {
    std::string text;
    for (int i : on) {
        text += std::to_string(i) + " ";
    }
    return "{ " + text + "}";
}

TEST_F(MenuTest, FreshInstallStartsWithDefaultsBannersAndRifleOne) {
    // A finished level can leave another rifle chosen and the clock stopped. Both are set up here
    // so that the checks below prove that opening the menu resets them.
    MainMenuManager::GunSelected = 2;
    Time::SetTimeScale(0);
    OpenMenu();

    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Preferences::GetInt(keys::LevelsUnlocked), 1);
    for (const char* key : {keys::Sound, keys::Music, keys::Blood}) {
        EXPECT_EQ(Preferences::GetInt(key), 1) << key;
    }
    // A missing score is shown as 0 but is not written to the store.
    EXPECT_FALSE(Preferences::HasKey(keys::Score));
    EXPECT_TRUE(menu->Toggleaudio->isOn && menu->ToggleMusic->isOn && menu->Toggleblood->isOn);
    EXPECT_TRUE(menu->ads->enabled() && musicSource->enabled());
    EXPECT_EQ(menu->Scoretext->text, "0");
    EXPECT_EQ(menu->fakescore, 0);
    EXPECT_EQ(MainMenuManager::GunSelected, 1);
    const auto& calls = platform::AdService::Instance().Calls();
    // ASSERT rather than EXPECT, since the next two lines would read past the end of a shorter
    // list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ShowBannerAd(TopLeft)");
    EXPECT_EQ(calls[1], "ShowBannerAd(TopRight)");

    // The text follows the store on the next frame, without the menu being opened again.
    Preferences::SetInt(keys::Score, 600);
    Frames(1);
    EXPECT_EQ(menu->Scoretext->text, "600");
}

TEST_F(MenuTest, StoredSettingsSetTheTogglesAndOtherValuesLeaveThemAlone) {
    // 1 and 0 set the toggles on and off. 5 is neither, so the toggles keep their initial state,
    // and the sources follow the toggles rather than the stored number.
    const struct {
        int stored;
        bool toggleAfter;  // the toggles start on
        bool sourceOn;
    } cases[] = {{1, true, true}, {0, false, false}, {5, true, true}};
    for (const auto& c : cases) {
        // Wiping the store and reopening gives every row new toggles, so the off state of the 0
        // row cannot carry over into the 5 row.
        Preferences::Store().DeleteAll();
        for (const char* key : {keys::Sound, keys::Music, keys::Blood}) {
            Preferences::SetInt(key, c.stored);
        }
        OpenMenu();
        EXPECT_EQ(menu->Toggleaudio->isOn, c.toggleAfter) << c.stored;
        EXPECT_EQ(menu->ToggleMusic->isOn, c.toggleAfter) << c.stored;
        EXPECT_EQ(menu->Toggleblood->isOn, c.toggleAfter) << c.stored;
        EXPECT_EQ(menu->ads->enabled(), c.sourceOn) << c.stored;
        EXPECT_EQ(musicSource->enabled(), c.sourceOn) << c.stored;
        // The first frame writes the toggles back, so 5 becomes 1.
        EXPECT_EQ(Preferences::GetInt(keys::Sound), c.toggleAfter ? 1 : 0) << c.stored;
    }
}

TEST_F(MenuTest, TogglesWriteTheirKeysByTheNextFrameAndSoundOffMutesTheClick) {
    OpenMenu();
    menu->Toggleaudio->SetIsOn(false);
    menu->ToggleMusic->SetIsOn(false);
    menu->Toggleblood->SetIsOn(false);
    // The toggles are only read during a frame; before this one the keys and the sources still
    // have their old values.
    Frames(1);
    EXPECT_EQ(Preferences::GetInt(keys::Sound), 0);
    EXPECT_EQ(Preferences::GetInt(keys::Music), 0);
    EXPECT_EQ(Preferences::GetInt(keys::Blood), 0);
    EXPECT_FALSE(menu->ads->enabled());
    EXPECT_FALSE(musicSource->enabled());

    menu->MainMenu("Setting");
    EXPECT_TRUE(PanelsOn().contains(7)) << "the button works";
    EXPECT_FALSE(Clicked()) << "but silently";

    menu->Toggleaudio->SetIsOn(true);
    Frames(1);
    // This second press closes the settings that the first one opened. Only the sound matters
    // here.
    menu->MainMenu("Setting");
    EXPECT_TRUE(Clicked());
}

TEST_F(MenuTest, KeysWrittenEveryFrameCommitOnlyWhenAValueChanges) {
    OpenMenu();
    // One more frame lets the writes of the opening settle before the baseline count is taken.
    Frames(1);
    const int commits = Preferences::Store().commitCount();
    Frames(600);
    EXPECT_EQ(Preferences::Store().commitCount(), commits) << "ten seconds of unchanged keys";

    menu->Toggleblood->SetIsOn(false);
    // The changed key is written again in each of the 300 frames, but only the first write differs
    // from the stored value, hence exactly one commit.
    Frames(300);
    EXPECT_EQ(Preferences::Store().commitCount(), commits + 1);
}

// The navigation rows of the button table: panels, rifle views and list pages before and
// after one press.
TEST_F(MenuTest, ButtonTableNavigation) {
    // Each pair gives the state set before the press and the state expected after it. Views form
    // two groups: 0 to 2 are the main, upgrade and gun views, and 3 and 4 show the chosen rifle. A
    // press changes one group and leaves the other, so "Gun" turns {1, 4} into {2, 4}. A press
    // that changes nothing makes no click.
    struct Row {
        const char* button;
        std::set<int> panels, panelsAfter;
        std::set<int> views, viewsAfter;
        std::set<int> pages, pagesAfter;
        bool click;
    };
    const Row rows[] = {
        {"Play", {0, 7}, {1}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Play", {0}, {1}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Sound", {0}, {0}, {0, 3}, {0, 3}, {0}, {0}, false},
        {"No", {0, 5}, {0}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Setting", {0}, {0, 7}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Setting", {0, 7}, {0}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Mission", {1}, {2}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"1", {2}, {3}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"2", {2}, {4}, {0, 3}, {0, 3}, {0}, {0}, true},
        {"Next", {3}, {3}, {0, 3}, {0, 3}, {0}, {1}, true},
        {"Next", {3}, {3}, {0, 3}, {0, 3}, {1}, {1}, false},
        {"Previous", {3}, {3}, {0, 3}, {0, 3}, {1}, {0}, true},
        {"Previous", {3}, {3}, {0, 3}, {0, 3}, {0}, {0}, false},
        {"Upgrade", {1}, {1}, {0, 3}, {1, 3}, {0}, {0}, true},
        {"Upgrade", {1}, {1}, {2, 3}, {1, 3}, {0}, {0}, true},
        {"Gun", {1}, {1}, {0, 3}, {2, 3}, {0}, {0}, true},
        {"Gun", {1}, {1}, {1, 4}, {2, 4}, {0}, {0}, true},
        {"Blast", {1}, {1}, {2, 3}, {2, 4}, {0}, {0}, true},
        {"Barret", {1}, {1}, {2, 4}, {2, 3}, {0}, {0}, true},
        {"Barret", {1}, {1}, {2, 3}, {2, 3}, {0}, {0}, false},
        {"Nothing", {0}, {0}, {0, 3}, {0, 3}, {0}, {0}, false},
    };
    OpenMenu();
    for (const Row& row : rows) {
        // Panels, views and pages are set anew for each row, but the chosen rifle carries over.
        // The Blast row therefore has to stay ahead of the two Barret rows, the second of which
        // finds rifle 1 already chosen.
        Arrange(row.panels, row.views, row.pages);
        menu->MainMenu(row.button);
        EXPECT_EQ(PanelsOn(), row.panelsAfter) << row.button << ": " << Describe(PanelsOn());
        EXPECT_EQ(ViewsOn(), row.viewsAfter) << row.button << ": " << Describe(ViewsOn());
        EXPECT_EQ(PagesOn(), row.pagesAfter) << row.button << ": " << Describe(PagesOn());
        EXPECT_EQ(Clicked(), row.click) << row.button;
    }
    // An unknown name changes nothing on screen, so the log line is the only sign of a misspelt
    // button.
    EXPECT_EQ(Log::CountContaining("no button is named 'Nothing'"), 1u);
}

TEST_F(MenuTest, MissionHidesTheScoreAndBackShowsItAgain) {
    OpenMenu();
    Arrange({1});
    menu->MainMenu("Mission");
    // The score object itself is switched off; its text plays no part.
    EXPECT_FALSE(menu->Scoretext->gameObject()->activeSelf());
    menu->MainMenu("Back");
    EXPECT_EQ(PanelsOn(), (std::set<int>{1}));
    EXPECT_TRUE(menu->Scoretext->gameObject()->activeSelf());
}

TEST_F(MenuTest, LinkAndQuitButtonsClickAndOnlyWebLinksOpen) {
    const struct {
        const char* button;
        const char* opens;  // empty: nothing opens
    } rows[] = {{"More", "https://example.com/more"},
                {"Rateus", "https://example.com/rate"},
                {"Link1", "http://example.com/one"},
                {"Link2", ""}};
    OpenMenu();
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(menu->linkbuttons[i]->activeSelf(), !std::string(rows[i].opens).empty())
            << rows[i].button << ": a button with an empty link is hidden";
    }
    for (const auto& row : rows) {
        // The fixture collects links for the whole test, so the list is emptied to show what this
        // press alone opened.
        opened.clear();
        menu->MainMenu(row.button);
        EXPECT_TRUE(Clicked()) << row.button;
        EXPECT_EQ(opened, std::string(row.opens).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{row.opens})
            << row.button;
    }
    for (const char* button : {"Exit", "Yes"}) {
        // A quit request stays set until cleared; without this the second button would pass on the
        // first one's request.
        Application::ClearQuitRequest();
        menu->MainMenu(button);
        EXPECT_TRUE(Clicked()) << button;
        EXPECT_TRUE(Application::QuitRequested()) << button;
    }
}

// The privacy and credits pages open over the settings; their button or the back key closes
// only the page.
TEST_F(MenuTest, PrivacyAndCreditsPagesOpenAndClose) {
    OpenMenu();
    for (size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page == 0 ? "Privacy" : "Credits");
        Arrange({0, 7});
        platform::AdService::Instance().ClearCalls();
        menu->MainMenu(page == 0 ? "Privacy" : "Credits");
        EXPECT_TRUE(Clicked());
        EXPECT_TRUE(menu->infopanel[page]->activeSelf());
        // With two pages, 1 - page is the index of the other one.
        EXPECT_FALSE(menu->infopanel[1 - page]->activeSelf());
        if (page == 0) {
            menu->MainMenu("CloseInfo");
            EXPECT_TRUE(Clicked());
        } else {
            // The back key must stop at the open page. If it went on to the settings, panel 7
            // would be missing from the set checked below.
            PressBack();
        }
        EXPECT_FALSE(menu->infopanel[page]->activeSelf());
        EXPECT_EQ(PanelsOn(), (std::set<int>{0, 7}));
        EXPECT_EQ(AdCalls("ShowInterstitialAd()"), 0);
    }
}

TEST_F(MenuTest, BackClicksAndTakesTheFirstMatchingCase) {
    // The rows fix the order of the cases. With the quit panel (5) and the settings (7) both open,
    // the quit panel closes first. On panel 1 an open upgrade or gun view goes back to view 0
    // before a further press leaves for home. Only the home panel on its own brings up the quit
    // panel together with an ad.
    struct Row {
        std::set<int> panels, panelsAfter;
        std::set<int> views, viewsAfter;
        bool interstitial;
    };
    const Row rows[] = {
        {{0}, {0, 5}, {0, 3}, {0, 3}, true},  {{0, 5}, {0}, {0, 3}, {0, 3}, false},
        {{0, 7}, {0}, {0, 3}, {0, 3}, false}, {{0, 5, 7}, {0, 7}, {0, 3}, {0, 3}, false},
        {{1}, {1}, {1, 3}, {0, 3}, false},    {{1}, {1}, {2, 4}, {0, 4}, false},
        {{1}, {0}, {0, 3}, {0, 3}, false},    {{1}, {1}, {3}, {3}, false},
        {{2}, {1}, {0, 3}, {0, 3}, false},    {{3}, {2}, {0, 3}, {0, 3}, false},
        {{4}, {2}, {0, 3}, {0, 3}, false},    {{6}, {6}, {0, 3}, {0, 3}, false},
    };
    OpenMenu();
    for (const Row& row : rows) {
        Arrange(row.panels, row.views);
        platform::AdService::Instance().ClearCalls();
        menu->Back();
        const std::string label = Describe(row.panels) + " " + Describe(row.views);
        EXPECT_EQ(PanelsOn(), row.panelsAfter) << label << " -> " << Describe(PanelsOn());
        EXPECT_EQ(ViewsOn(), row.viewsAfter) << label << " -> " << Describe(ViewsOn());
        EXPECT_EQ(AdCalls("ShowInterstitialAd()"), row.interstitial ? 1 : 0) << label;
        // Back clicks even where it changes nothing, as on panel 6.
        EXPECT_TRUE(Clicked()) << label;
    }
}

TEST_F(MenuTest, EscapeClosesSettingsThenOpensAndClosesTheQuitPanel) {
    OpenMenu();
    menu->MainMenu("Setting");
    PressBack();
    EXPECT_EQ(PanelsOn(), (std::set<int>{0}));
    EXPECT_EQ(AdCalls("ShowInterstitialAd()"), 0);
    PressBack();
    EXPECT_EQ(PanelsOn(), (std::set<int>{0, 5}));
    // The calls are not cleared between the presses, so this is a running total: closing the
    // settings added none and opening the quit panel added one.
    EXPECT_EQ(AdCalls("ShowInterstitialAd()"), 1);
    PressBack();
    EXPECT_EQ(PanelsOn(), (std::set<int>{0}));
}

TEST_F(MenuTest, RifleIsOneAtEveryMenuStartAndChoosingItAgainDoesNothing) {
    OpenMenu();
    menu->MainMenu("Blast");
    EXPECT_EQ(MainMenuManager::GunSelected, 2);
    EXPECT_EQ(menu->gunimg->sprite.path(), "test/menus/blast");
    EXPECT_TRUE(Clicked());
    menu->MainMenu("Blast");
    EXPECT_FALSE(Clicked());
    // Choosing a rifle swaps view 3 for view 4 and leaves the main view on.
    EXPECT_EQ(ViewsOn(), (std::set<int>{0, 4}));

    // The scene is built anew, but GunSelected is static and still 2 at this point; opening the
    // menu has to set it back to 1.
    OpenMenu();  // back from a level
    EXPECT_EQ(MainMenuManager::GunSelected, 1);
    EXPECT_TRUE(menu->upgrademarker[0]->activeSelf()) << "upgrades improve rifle 1";
    menu->MainMenu("Blast");
    EXPECT_FALSE(menu->upgrademarker[0]->activeSelf());
    EXPECT_TRUE(menu->upgrademarker[1]->activeSelf());
    menu->MainMenu("Barret");
    EXPECT_EQ(menu->gunimg->sprite.path(), "test/menus/barret");
    EXPECT_TRUE(menu->upgrademarker[0]->activeSelf());
    EXPECT_FALSE(menu->upgrademarker[1]->activeSelf());
}

// The rifle picture turns about its vertical axis by game time, so a slowed clock slows it.
TEST_F(MenuTest, RiflePictureTurnsTwentyFiveDegreesPerSecondOfGameTime) {
    OpenMenu();
    engine::Transform* picture = menu->gunimg->transform();
    // The picture has already turned a little during the opening frame, so the turn is measured
    // from here and not from zero.
    const float before = picture->localEulerAngles().y;
    Seconds(2);
    EXPECT_NEAR(picture->localEulerAngles().y - before, 50, 0.01f);
    // Two more seconds at half speed add 25 degrees to the first 50, which makes 75.
    Time::SetTimeScale(0.5f);
    Seconds(2);
    EXPECT_NEAR(picture->localEulerAngles().y - before, 75, 0.01f);
    EXPECT_NEAR(picture->localEulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(picture->localEulerAngles().z, 0, 1e-3f);
}

TEST_F(MenuTest, SlidersShowStoredUpgradePlusBase) {
    Preferences::SetFloat(keys::zoomslider, 0.33f);
    Preferences::SetFloat(keys::stabilityslider, 0.66f);
    Preferences::SetFloat(keys::rangeslider1, 0.4f);
    OpenMenu();
    // The second number of each sum is the base that a rifle has without upgrades, and a lone
    // number is a base with nothing stored. Slider 0, for example, shows 0.33 + 0.29 = 0.62. Index
    // 3 is only a filler, as that slot holds no slider.
    const float expected[] = {0.33f + 0.29f, 0.1f, 0.66f + 0.2f, 0, 0.33f, 0.4f + 0.2f, 0.2f};
    for (int i : {0, 1, 2, 4, 5, 6}) {
        EXPECT_FLOAT_EQ(menu->gunslider[i]->value, expected[i]) << "gunslider[" << i << "]";
    }
}

TEST_F(MenuTest, UpgradeButtonsBuyUntilTheSliderIsFull) {
    const struct {
        int rifle;
        const char* button;
        const char* key;
        int bought;  // of four presses
        // The stored sum is not cut off at the slider's end. Rifle 1's zoom stores 3 x 0.33 =
        // 0.99; with its base of 0.29 that is 1.28, which the slider shows as 1.
        float stored;
        int slider;   // its place in gunslider
        float shown;  // what that slider shows afterwards, within its 0..1 range
    } rows[] = {
        {1, "Zoom", keys::zoomslider, 3, 0.99f, 0, 1},
        {1, "Range", keys::rangeslider, 3, 0.99f, 1, 1},
        {1, "Stability", keys::stabilityslider, 3, 0.99f, 2, 1},
        {2, "Zoom", keys::zoomslider1, 2, 0.66f, 4, 0.99f},
        {2, "Range", keys::rangeslider1, 2, 0.8f, 5, 1},
        {2, "Stability", keys::stabilityslider1, 3, 0.99f, 6, 1},
    };
    for (const auto& row : rows) {
        Preferences::Store().DeleteAll();
        // Enough for five upgrades at 200 each, so in four presses it is the full slider that
        // stops the buying, not the score. Rifle 2's zoom starts at 0.33, reaches 0.66 and then
        // 0.99, and the third press is refused. Its range grows by 0.4 a step, from 0.2 to 0.6 to
        // 1.
        Preferences::SetInt(keys::Score, 1000);
        OpenMenu();
        if (row.rifle == 2) {
            menu->MainMenu("Blast");
            // Discards the sound of choosing the rifle, which would otherwise be counted as a
            // purchase.
            Clicked();
        }
        int clicks = 0;
        for (int press = 0; press < 4; ++press) {
            menu->MainMenu(row.button);
            clicks += Clicked();
        }
        const std::string label =
            std::string(row.button) + " of rifle " + std::to_string(row.rifle);
        EXPECT_EQ(clicks, row.bought) << label;
        EXPECT_EQ(Preferences::GetInt(keys::Score), 1000 - 200 * row.bought) << label;
        EXPECT_FLOAT_EQ(Preferences::GetFloat(row.key), row.stored) << label;
        // Read before any frame: the slider's range holds the moment it is raised.
        EXPECT_FLOAT_EQ(menu->gunslider[row.slider]->value, row.shown) << label;
    }
}

TEST_F(MenuTest, UpgradeWithoutEnoughScoreChangesNothingAndIsSilent) {
    // One point short of the price of 200.
    Preferences::SetInt(keys::Score, 199);
    OpenMenu();
    const float before = menu->gunslider[0]->value;
    menu->MainMenu("Zoom");
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(Preferences::GetInt(keys::Score), 199);
    EXPECT_FLOAT_EQ(menu->gunslider[0]->value, before);
    // A refused purchase must not even create the key.
    EXPECT_FALSE(Preferences::HasKey(keys::zoomslider));
}

TEST_F(MenuTest, NextLevelReopensTheListHoldingTheNextLevel) {
    const struct {
        // The level the player comes from; the list that opens is the one holding the level after
        // it. Coming from 9 the next is 10, still on page 1, while coming from 10 it is 11, on
        // page 2. From 15 on, panel 4 opens and the pages stay as built.
        int left;
        std::set<int> panels;
        std::set<int> pages;
    } rows[] = {{7, {3}, {0}},  {9, {3}, {0}},  {10, {3}, {1}}, {12, {3}, {1}},
                {14, {3}, {1}}, {15, {4}, {0}}, {23, {4}, {0}}};
    for (const auto& row : rows) {
        GameManager::isnext = true;
        MainMenuManager::LevelSelected = row.left;
        OpenMenu();
        EXPECT_EQ(PanelsOn(), row.panels) << row.left << ": " << Describe(PanelsOn());
        EXPECT_EQ(PagesOn(), row.pages) << row.left << ": " << Describe(PagesOn());
        // The request is used up by one opening; left set, it would send every later visit to the
        // level list instead of home.
        EXPECT_FALSE(GameManager::isnext);
    }
    MainMenuManager::LevelSelected = 12;
    OpenMenu();
    EXPECT_EQ(PanelsOn(), (std::set<int>{0})) << "without isnext the home panel opens";
}

TEST_F(MenuTest, LockedLevelDoesNothingAndUnlockedOneLoadsAfterTheAd) {
    Preferences::SetInt(keys::LevelsUnlocked, 3);
    OpenMenu();
    // With 3 levels unlocked, 4 is the first locked one and 3 the last that opens, so the two
    // calls test both sides of the limit.
    menu->LevelSelection(4);
    EXPECT_FALSE(Clicked());
    EXPECT_FALSE(PanelsOn().contains(6));
    EXPECT_EQ(MainMenuManager::LevelSelected, 0);

    // Drops the banner calls made at the opening, so that the exact list compared below holds only
    // what the loading does.
    platform::AdService::Instance().ClearCalls();
    menu->LevelSelection(3);
    EXPECT_TRUE(Clicked());
    EXPECT_TRUE(PanelsOn().contains(6));
    EXPECT_TRUE(menu->Adsshow->activeSelf());
    EXPECT_TRUE(menu->isloading);
    EXPECT_EQ(MainMenuManager::LevelSelected, 3);

    Seconds(1);
    EXPECT_NEAR(menu->loadingslider->value, 1, 0.02f) << "the bar grows by 1 a second";
    // The waits add up from the selection: nothing yet at 1.9 s, the ad shown and one banner
    // hidden by 2.1 s, still in the menu at 3.9 s, and the level loaded by 4.1 s. The checks stand
    // 0.1 s to either side of 2 and 4 s to leave room for frame steps.
    Seconds(0.9f);
    EXPECT_EQ(AdCalls("ShowInterstitialAd()"), 0);
    Seconds(0.2f);
    EXPECT_EQ(platform::AdService::Instance().Calls(),
              (std::vector<std::string>{"ShowInterstitialAd()", "HideBannerAd(TopRight)"}));
    EXPECT_FALSE(menu->Adsshow->activeSelf());
    Seconds(1.8f);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    EXPECT_NEAR(menu->loadingslider->value, 3.9f, 0.05f);
    Seconds(0.2f);
    EXPECT_EQ(engine.activeScene().name(), "GamePlay");
}

TEST_F(MenuTest, LevelNumbersThatNameNoLevelAreRefusedWithALine) {
    // Set this high so that 16, 20 and 31 cannot be turned down as locked; only the number itself
    // can be the reason. 99 is beyond the unlocked count and still has to be reported as no level.
    Preferences::SetInt(keys::LevelsUnlocked, 31);
    OpenMenu();
    for (int level : {0, -1, 16, 20, 31, 99}) {
        // Cleared for each number, so that the count of one belongs to this call alone.
        Log::Clear();
        menu->LevelSelection(level);
        EXPECT_FALSE(Clicked()) << level;
        EXPECT_FALSE(menu->isloading) << level;
        EXPECT_EQ(Log::CountContaining("is no level"), 1u) << level;
    }
    // A valid number after the refused ones shows that the refusals left the menu usable.
    menu->LevelSelection(30);
    EXPECT_TRUE(menu->isloading);
}

TEST_F(MenuTest, WithoutDesignerReferencesEachOperationLogsOnceAndTheMenuGoesOn) {
    // Must come before OpenMenu, because Build reads it while the scene loads.
    bare = true;
    OpenMenu();
    // Code that runs in every frame meets the missing references 60 times here and may still log
    // each of them only once.
    Frames(60);
    for (const char* button : {"Play", "Mission", "Next", "Blast", "Zoom", "More", "Setting"}) {
        // Pressed twice so that a message repeated per press would show up in the counts below.
        menu->MainMenu(button);
        menu->MainMenu(button);
    }
    menu->Back();
    PressBack();
    menu->LevelSelection(1);
    // Just past the 4 s that loading takes.
    Seconds(4.1f);
    EXPECT_EQ(engine.activeScene().name(), "GamePlay") << "the level still loads";
    EXPECT_EQ(Log::CountContaining("CheckTooglevalue: Toggleaudio is not set"), 1u);
    EXPECT_EQ(Log::CountContaining("MainMenu: Menupanel[1] is not set"), 1u);
    // The operation's name is part of the message, so Back reports its own missing panel even
    // though button presses have already reported theirs.
    EXPECT_EQ(Log::CountContaining("Back: Menupanel[0] is not set"), 1u);
    EXPECT_EQ(Log::CountContaining("LevelSelection: Adsshow is not set"), 1u);
}

}  // namespace
