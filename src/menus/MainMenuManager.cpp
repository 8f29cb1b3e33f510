/*
 * Runs the main menu: button names become panel switches, rifle choices, upgrade purchases and
 * scene loads. No separate record of the open screen is kept; Back works it out from which panels
 * are active. Start has to restore the stored sound settings into the toggles before Update begins
 * copying the toggles back into the preferences every frame. A scene load runs as a chain, from
 * StartLoading through a timed loadscen to the Adend routine. Scene references are fetched through
 * missing_, and a step whose reference comes back null is skipped while the rest goes on.
 */
#include "menus/MainMenuManager.h"

#include <array>
#include <string_view>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/LevelNumbers.h"
#include "game/Options.h"
#include "game/Pause.h"
#include "platform/AdService.h"

using namespace engine;
using game::ProgressKeys::LevelsUnlocked;
using game::ProgressKeys::Score;
using platform::AdService;
using platform::BannerSlot;

namespace {

// Button, timed-call and routine names; each is also the operation's registered name.
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kLevelSelection = "LevelSelection";
constexpr const char* kBack = "Back";
constexpr const char* kLoadscen = "loadscen";
constexpr const char* kAdend = "Adend";
constexpr const char* kDefaultSoundSetting = "DefaultSoundSetting";
constexpr const char* kCheckTooglevalue = "CheckTooglevalue";
// Callbacks, as they appear in missing-reference lines.
constexpr const char* kStart = "Start";
constexpr const char* kUpdate = "Update";

constexpr const char* kGameScene = "GamePlay";
constexpr const char* kTrainingScene = "Infantry";  // the soldier's training ground

// Panels by their place in `Menupanel`.
constexpr size_t kHomePanel = 0;
constexpr size_t kRiflePanel = 1;
constexpr size_t kMissionPanel = 2;
constexpr size_t kLevelList = 3;       // levels 1 to 15, two pages
constexpr size_t kTimedLevelList = 4;  // levels 21 to 30
constexpr size_t kQuitPanel = 5;
constexpr size_t kLoadingPanel = 6;
constexpr size_t kSettingsPanel = 7;
// Views of the rifle panel by their place in `GunSelection`.
constexpr size_t kMainView = 0;
constexpr size_t kUpgradeView = 1;
constexpr size_t kRifleView = 2;
constexpr size_t kRifleMarker = 3;  // [3] rifle 1, [4] rifle 2
// In-game panels by their place in `infopanel`.
constexpr size_t kPrivacyPanel = 0;
constexpr size_t kCreditsPanel = 1;

constexpr float kAdDelay = 2.0f;        // s from a level choice to the interstitial
constexpr float kLoadDelay = 2.0f;      // s from the interstitial to loading GamePlay
constexpr float kGunSpinSpeed = 25.0f;  // degrees per second about the vertical axis

// The place in `gunslider` of a rifle's upgrade: 0..2 for rifle 1, 4..6 for rifle 2.
size_t SliderIndex(int rifle, game::UpgradeKind kind) {
    // Each rifle owns a block of four places, of which three are used, so index 3 belongs to no
    // upgrade. Rifle 2 with kind 1 gives (2 - 1) * 4 + 1 = 5. The rifle must be 1 or 2: the
    // subtraction is cast to an unsigned type, and 0 would wrap to a huge index.
    return static_cast<size_t>(rifle - 1) * 4 + static_cast<size_t>(kind);
}

}  // namespace

void MainMenuManager::Fields(FieldVisitor& visitor) {
    FIELD(Adsshow);
    FIELD(Menupanel);
    FIELD(LevelSelectedpanel);
    FIELD(Toggleaudio);
    FIELD(ToggleMusic);
    FIELD(Toggleblood);
    FIELD(click);
    STATE(ads);
    FIELD(music);
    FIELD(GunSelection);
    FIELD(gunslider);
    FIELD(Scoretext);
    FIELD(gunimage);
    FIELD(gunimg);
    STATE(fakescore);
    FIELD(loadingslider);
    STATE(isloading);
    FIELD(moregamelink);
    FIELD(rateus);
    FIELD(link1);
    FIELD(link2);
    FIELD(linkbuttons);
    FIELD(infopanel);
    FIELD(upgrademarker);
}

// Start may read LevelSelected through ReopenLevelList before any code here has set it, so its
// value has to carry over from the menu's previous run.
void MainMenuManager::ClassFields(FieldVisitor& visitor) {
    STATE(LevelSelected);
    STATE(GunSelected);
}

// StartLoading reaches loadscen by name through Invoke, so that entry has to stay even though no
// button needs it.
void MainMenuManager::Operations(OperationList<MainMenuManager>& operations) {
    operations.Add(kMainMenu, &MainMenuManager::MainMenu);
    operations.Add(kLevelSelection, &MainMenuManager::LevelSelection);
    operations.Add(kBack, &MainMenuManager::Back);
    operations.Add(kLoadscen, &MainMenuManager::loadscen);
    operations.Add(kAdend, &MainMenuManager::Adend);
    operations.Add(kDefaultSoundSetting, &MainMenuManager::DefaultSoundSetting);
    operations.Add(kCheckTooglevalue, &MainMenuManager::CheckTooglevalue);
}

// The order matters: ReopenLevelList runs before isnext is cleared, GunSelected is set before the
// upgrade mark is placed, and ads is fetched before DefaultSoundSetting switches it.
void MainMenuManager::Start() {
    Time::SetTimeScale(1);  // the level run may have frozen it
    AdService::Instance().ShowBannerAd(BannerSlot::TopLeft);
    AdService::Instance().ShowBannerAd(BannerSlot::TopRight);
    if (game::RunFlags::isnext) {
        ReopenLevelList();
    }
    // Cleared once used, so that the next ordinary return to the menu opens on the home panel
    // instead of a level list.
    game::RunFlags::isnext = false;
    // The choice goes back to rifle 1 whenever the menu starts. Neither the picture in gunimg nor
    // the rifle markers are set here, and ChooseRifle(1) returns early, so the scene must be laid
    // out with rifle 1 chosen.
    GunSelected = 1;
    MarkUpgradedRifle(kStart);
    ShowScore(Preferences::GetInt(Score, 0), kStart);
    ads = GetComponent<AudioSource>();
    DefaultSoundSetting();
    HideEmptyLinkButtons();
    for (const game::Upgrade& upgrade : game::Upgrades) {
        const size_t index = SliderIndex(upgrade.rifle, upgrade.kind);
        if (Slider* slider = missing_.Element(*this, gunslider, index, kStart, "gunslider")) {
            slider->SetValue(game::SliderValueAtStart(Preferences::Store(), upgrade));
        }
    }
}

void MainMenuManager::Update() {
    const int score = Preferences::GetInt(Score, 0);
    // The text is rewritten only when the stored score differs from the last one shown. fakescore
    // moves on only if ShowScore found the text, so a missing text is tried again next frame
    // rather than counted as done.
    if (score != fakescore && ShowScore(score, kUpdate)) {
        fakescore = score;
    }
    // While the options screen is open the key is left alone, so one press does not also move the
    // menu underneath.
    if ((Input::GetKeyDown(KeyCode::Escape) || game::PadBackDown()) && !game::OptionsScreenOpen()) {
        Back();
    }
    CheckTooglevalue();
    if (isloading) {
        if (Slider* bar = missing_.Require(*this, loadingslider, kUpdate, "loadingslider")) {
            // The bar advances by elapsed seconds, not by real loading progress: over the two 2 s
            // waits its value grows by about 4, within the slider's own limits.
            bar->SetValue(bar->value + Time::deltaTime());
        }
    }
    if (Image* gun = missing_.Require(*this, gunimg, kUpdate, "gunimg")) {
        Transform* spin = gun->transform();
        // Adding to the current angles keeps the tilt set in the scene. At 25 degrees per second a
        // full turn takes 360 / 25 = 14.4 s.
        spin->SetLocalEulerAngles(spin->localEulerAngles() +
                                  Vector3(0, Time::deltaTime() * kGunSpinSpeed, 0));
    }
}

// One row per button name; a name not in the table does nothing. "Click" plays the click.
void MainMenuManager::MainMenu(std::string btnname) {
    struct Button {
        std::string_view name;
        void (*press)(MainMenuManager& menu);
    };
    // The size must equal the number of rows. Too many rows do not compile, while a larger size
    // would leave rows with an empty name and a null press, which an empty btnname would then
    // call. The lambdas capture nothing, so they convert to plain function pointers; the menu has
    // to come in as the argument.
    static constexpr std::array<Button, 27> kButtons{{
        {"Play",
         [](MainMenuManager& menu) {
             // Settings can lie open over the home panel; left on, it would stay up over the rifle
             // panel.
             if (menu.IsPanelOn(kSettingsPanel, kMainMenu)) {
                 menu.SwitchPanel(kSettingsPanel, false, kMainMenu);
             }
             menu.SwitchPanel(kHomePanel, false, kMainMenu);
             menu.SwitchPanel(kRiflePanel, true, kMainMenu);
             menu.PlayClick(kMainMenu);
         }},
        {"Sound", [](MainMenuManager&) {}},  // the toggles are read every frame
        {"More", [](MainMenuManager& menu) { menu.OpenLink("More"); }},
        {"Rateus", [](MainMenuManager& menu) { menu.OpenLink("Rateus"); }},
        {"Link1", [](MainMenuManager& menu) { menu.OpenLink("Link1"); }},
        {"Link2", [](MainMenuManager& menu) { menu.OpenLink("Link2"); }},
        {"Privacy", [](MainMenuManager& menu) { menu.ShowInfoPanel(kPrivacyPanel); }},
        {"Credits", [](MainMenuManager& menu) { menu.ShowInfoPanel(kCreditsPanel); }},
        {"CloseInfo",
         [](MainMenuManager& menu) {
             menu.PlayClick(kMainMenu);
             menu.CloseInfoPanel(kMainMenu);
         }},
        {"Exit", [](MainMenuManager& menu) { menu.QuitGame(); }},
        {"Yes", [](MainMenuManager& menu) { menu.QuitGame(); }},
        {"No",
         [](MainMenuManager& menu) {
             menu.PlayClick(kMainMenu);
             menu.SwitchPanel(kQuitPanel, false, kMainMenu);
         }},
        {"Setting",
         [](MainMenuManager& menu) {
             menu.PlayClick(kMainMenu);
             if (GameObject* settings = menu.missing_.Element(menu, menu.Menupanel, kSettingsPanel,
                                                              kMainMenu, "Menupanel")) {
                 // The same button opens and closes the settings, so the new state is the opposite
                 // of the current one.
                 settings->SetActive(!settings->activeSelf());
             }
         }},
        {"Back", [](MainMenuManager& menu) { menu.Back(); }},
        {"Mission",
         [](MainMenuManager& menu) {
             menu.PlayClick(kMainMenu);
             menu.SwitchPanel(kRiflePanel, false, kMainMenu);
             menu.SwitchPanel(kMissionPanel, true, kMainMenu);
             // The score is hidden from the mission panel onwards; Back shows it again on the way
             // to the rifle panel.
             menu.ShowScoreText(false, kMainMenu);
         }},
        {"Training", [](MainMenuManager& menu) { menu.StartLoading(kTrainingScene, kMainMenu); }},
        {"1", [](MainMenuManager& menu) { menu.OpenLevelList(kLevelList); }},
        {"2", [](MainMenuManager& menu) { menu.OpenLevelList(kTimedLevelList); }},
        {"Next", [](MainMenuManager& menu) { menu.TurnPage(0, 1); }},
        {"Previous", [](MainMenuManager& menu) { menu.TurnPage(1, 0); }},
        {"Upgrade", [](MainMenuManager& menu) { menu.ShowRifleView(kUpgradeView); }},
        {"Gun", [](MainMenuManager& menu) { menu.ShowRifleView(kRifleView); }},
        {"Barret", [](MainMenuManager& menu) { menu.ChooseRifle(1); }},
        {"Blast", [](MainMenuManager& menu) { menu.ChooseRifle(2); }},
        {"Zoom", [](MainMenuManager& menu) { menu.Purchase(game::UpgradeKind::Zoom); }},
        {"Range", [](MainMenuManager& menu) { menu.Purchase(game::UpgradeKind::Range); }},
        {"Stability", [](MainMenuManager& menu) { menu.Purchase(game::UpgradeKind::Stability); }},
    }};
    for (const Button& button : kButtons) {
        if (button.name == btnname) {
            button.press(*this);
            return;
        }
    }
    // insert reports true only for a name not seen before, so repeated presses of the same unknown
    // button log one warning.
    if (unknownButtons_.insert(btnname).second) {
        Log::Warning("MainMenuManager: no button is named '", btnname, "'; nothing happens");
    }
}

// Click first, then the first case that matches the panels that are on.
void MainMenuManager::Back() {
    PlayClick(kBack);
    if (CloseInfoPanel(kBack)) {
        return;  // the privacy or credits page lies over everything else
    }
    // The three states are read before anything is switched, so the case is picked from the screen
    // as the player saw it.
    const bool home = IsPanelOn(kHomePanel, kBack);
    const bool quit = IsPanelOn(kQuitPanel, kBack);
    const bool settings = IsPanelOn(kSettingsPanel, kBack);
    // Leaving the home panel asks for confirmation: an interstitial is requested and the quit
    // panel opens. Home stays on beneath it, which is why the next case tests for both.
    if (home && !quit && !settings) {
        AdService::Instance().ShowInterstitialAd();
        SwitchPanel(kQuitPanel, true, kBack);
    } else if (home && quit) {
        // Tested before settings, so if both panels are on, one press closes the quit question and
        // the next one closes settings.
        SwitchPanel(kQuitPanel, false, kBack);
    } else if (home && settings) {
        SwitchPanel(kSettingsPanel, false, kBack);
    } else if (IsPanelOn(kRiflePanel, kBack)) {
        // The first three cases cover every state with the home panel on, so from the rifle panel
        // down home is off. Inside the rifle panel, Back first returns from the upgrade or rifle
        // view to the main view; only a further press leads home.
        if (IsViewOn(kUpgradeView, kBack) || IsViewOn(kRifleView, kBack)) {
            SwitchView(kMainView, true, kBack);
            SwitchView(kUpgradeView, false, kBack);
            SwitchView(kRifleView, false, kBack);
        } else if (IsViewOn(kMainView, kBack)) {
            SwitchPanel(kHomePanel, true, kBack);
            SwitchPanel(kRiflePanel, false, kBack);
        }
    } else if (IsPanelOn(kMissionPanel, kBack)) {
        SwitchPanel(kRiflePanel, true, kBack);
        ShowScoreText(true, kBack);
        SwitchPanel(kMissionPanel, false, kBack);
    } else if (IsPanelOn(kLevelList, kBack)) {
        SwitchPanel(kMissionPanel, true, kBack);
        SwitchPanel(kLevelList, false, kBack);
    } else if (IsPanelOn(kTimedLevelList, kBack)) {
        SwitchPanel(kMissionPanel, true, kBack);
        SwitchPanel(kTimedLevelList, false, kBack);
    }
}

// A level button. Numbers that name no level are refused here: the unlock check alone would
// let 16 to 20 through once LevelsUnlocked has passed them.
void MainMenuManager::LevelSelection(int levelnumber) {
    if (!game::LevelNumbers::IsPlayable(levelnumber)) {
        Log::Warning("MainMenuManager on '", gameObject()->Path(),
                     "': LevelSelection: ", levelnumber, " is no level (",
                     game::LevelNumbers::Description, ")");
        return;
    }
    // LevelsUnlocked is the highest open level, and an absent key reads as 0. With 5 stored, level
    // 5 passes and level 6 is refused. Levels uses the same comparison for its padlock, so the two
    // must change together.
    if (Preferences::GetInt(LevelsUnlocked, 0) < levelnumber) {
        return;  // locked: no click, nothing opens
    }
    // Kept beyond the load, because ReopenLevelList works out the next level from it when the menu
    // comes back.
    LevelSelected = levelnumber;
    StartLoading(kGameScene, kLevelSelection);
}

// The loading panel and the ad notice come up; the interstitial follows after 2 s and the
// scene 2 s after that.
void MainMenuManager::StartLoading(const char* scene, const char* operation) {
    PlayClick(operation);
    isloading = true;
    // Adend reads this only after both waits, so it must be set before the timed call is started.
    sceneToLoad_ = scene;
    SwitchPanel(kLoadingPanel, true, operation);
    if (GameObject* notice = missing_.Require(*this, Adsshow, operation, "Adsshow")) {
        notice->SetActive(true);
    }
    Invoke(kLoadscen, kAdDelay);
}

// Second stage of the load, run by the timer from StartLoading. The notice is taken down once the
// interstitial has been requested, and the last wait is left to the routine so that this call can
// return at once.
void MainMenuManager::loadscen() {
    AdService::Instance().ShowInterstitialAd();
    AdService::Instance().HideBannerAd(BannerSlot::TopRight);  // the top-left one stays up
    if (GameObject* notice = missing_.Require(*this, Adsshow, kLoadscen, "Adsshow")) {
        notice->SetActive(false);
    }
    StartCoroutine(Adend());
}

Coroutine MainMenuManager::Adend() {
    co_await Wait(kLoadDelay);
    SceneManager::LoadScene(sceneToLoad_);
    // Cleared only after the load request, so Update keeps the bar moving through the whole wait.
    isloading = false;
}

// Brings the stored settings to the toggles and audio sources. It must run before CheckTooglevalue
// gets a turn, since that writes whatever the toggles show back to the same keys and would replace
// the player's choices with the scene's layout.
void MainMenuManager::DefaultSoundSetting() {
    PreferenceStore& store = Preferences::Store();
    // Asked before CreateMissingDefaults, which fills in absent keys and would hide that this is a
    // first run.
    const bool soundWasAbsent = !store.HasKey(game::ProgressKeys::Sound);
    game::CreateMissingDefaults(store);
    if (soundWasAbsent) {
        // Turns the menu's source on for a first run; the Sound pass below still has the last word
        // if the key now holds 0 or 1.
        SwitchSource(missing_.Require(*this, ads, kDefaultSoundSetting, "ads"), true);
    }
    // Each key sets its toggle (and source) for 1 and 0; other values leave both alone.
    const auto apply = [&](const char* key, const Ref<Toggle>& toggle, const char* field,
                           const Ref<AudioSource>* source, const char* sourceField) {
        const int value = store.GetInt(key, 0);
        if (value != 0 && value != 1) {
            return;
        }
        // The source is handled before the toggle, so a missing toggle does not stop the sound
        // from following the stored value. Blood passes no source because it has no audio to
        // switch.
        if (source) {
            SwitchSource(missing_.Require(*this, *source, kDefaultSoundSetting, sourceField),
                         value == 1);
        }
        if (Toggle* target = missing_.Require(*this, toggle, kDefaultSoundSetting, field)) {
            target->SetIsOn(value == 1);
        }
    };
    apply(game::ProgressKeys::Sound, Toggleaudio, "Toggleaudio", &ads, "ads");
    apply(game::ProgressKeys::Music, ToggleMusic, "ToggleMusic", &music, "music");
    apply(game::ProgressKeys::Blood, Toggleblood, "Toggleblood", nullptr, nullptr);
}

// Every frame; the store counts only real changes, so the unchanged keys cost nothing.
void MainMenuManager::CheckTooglevalue() {
    // Here the toggle is the authority and the key follows it, the reverse of DefaultSoundSetting.
    // Without a toggle there is nothing to copy, so both the key and the source keep their state.
    const auto sync = [&](const char* key, const Ref<Toggle>& toggle, const char* field,
                          const Ref<AudioSource>* source, const char* sourceField) {
        const Toggle* target = missing_.Require(*this, toggle, kCheckTooglevalue, field);
        if (!target) {
            return;
        }
        Preferences::SetInt(key, target->isOn ? 1 : 0);
        if (source) {
            SwitchSource(missing_.Require(*this, *source, kCheckTooglevalue, sourceField),
                         target->isOn);
        }
    };
    sync(game::ProgressKeys::Sound, Toggleaudio, "Toggleaudio", &ads, "ads");
    sync(game::ProgressKeys::Music, ToggleMusic, "ToggleMusic", &music, "music");
    sync(game::ProgressKeys::Blood, Toggleblood, "Toggleblood", nullptr, nullptr);
}

// Back from a level left through the next-level button: the list that holds the next level.
// Page 1 of the untimed list shows as the scene is laid out.
void MainMenuManager::ReopenLevelList() {
    using game::LevelNumbers::LevelList;
    // The list is chosen by the level after the one just played, not by that level itself, so
    // finishing the last level of one page opens the page that holds the next.
    const LevelList next = game::LevelNumbers::ListOf(game::LevelNumbers::NextLevel(LevelSelected));
    if (next != LevelList::Timed) {
        GameObject* list = missing_.Element(*this, Menupanel, kLevelList, kStart, "Menupanel");
        if (list) {
            list->SetActive(true);
        }
        if (list && next == LevelList::CampaignSecondPage) {
            Transform* pages = list->transform();
            // Both children are needed before either is touched; hiding the first page without a
            // second to show would leave an empty list.
            if (pages->childCount() < 2) {
                missing_.Report(*this, kStart, "the two pages under Menupanel[3]");
            } else {
                pages->GetChild(0)->gameObject()->SetActive(false);
                pages->GetChild(1)->gameObject()->SetActive(true);
            }
        }
    } else {
        SwitchPanel(kTimedLevelList, true, kStart);
    }
    // Done for either list, since the menu scene starts on the home panel, which would otherwise
    // stay up with the list.
    SwitchPanel(kHomePanel, false, kStart);
}

// Returns whether there was a text to write to, which Update uses to decide if the score counts as
// shown.
bool MainMenuManager::ShowScore(int score, const char* operation) {
    Text* text = missing_.Require(*this, Scoretext, operation, "Scoretext");
    if (text) {
        text->text = std::to_string(score);
    }
    return text != nullptr;
}

// Switches the whole text object and leaves its content alone, so ShowScore can go on updating the
// number while it is hidden.
void MainMenuManager::ShowScoreText(bool shown, const char* operation) {
    if (Text* text = missing_.Require(*this, Scoretext, operation, "Scoretext")) {
        text->gameObject()->SetActive(shown);
    }
}

void MainMenuManager::OpenLevelList(size_t list) {
    PlayClick(kMainMenu);
    SwitchPanel(list, true, kMainMenu);
    SwitchPanel(kMissionPanel, false, kMainMenu);
}

void MainMenuManager::TurnPage(size_t from, size_t to) {
    GameObject* shown =
        missing_.Element(*this, LevelSelectedpanel, from, kMainMenu, "LevelSelectedpanel");
    GameObject* next =
        missing_.Element(*this, LevelSelectedpanel, to, kMainMenu, "LevelSelectedpanel");
    // Both pages must exist and the page being left must be the visible one. Otherwise the press
    // does nothing, without even a click, so the list can't end up with no page or turn from a
    // page that isn't open.
    if (!shown || !next || !shown->activeSelf()) {
        return;
    }
    PlayClick(kMainMenu);
    next->SetActive(true);
    shown->SetActive(false);
}

// Expects kUpgradeView or kRifleView. The two comparisons then leave exactly one of them on: for
// the upgrade view, place 1 goes on and place 2 goes off. With kMainView all three would be off.
void MainMenuManager::ShowRifleView(size_t view) {
    PlayClick(kMainMenu);
    SwitchView(kMainView, false, kMainMenu);
    SwitchView(kUpgradeView, view == kUpgradeView, kMainMenu);
    SwitchView(kRifleView, view == kRifleView, kMainMenu);
}

// Takes 1 or 2. Choosing the current rifle again changes nothing and makes no click.
void MainMenuManager::ChooseRifle(int rifle) {
    if (GunSelected == rifle) {
        return;
    }
    PlayClick(kMainMenu);
    GunSelected = rifle;
    const size_t chosen = static_cast<size_t>(rifle - 1);
    if (Image* picture = missing_.Require(*this, gunimg, kMainMenu, "gunimg")) {
        if (chosen < gunimage.size()) {
            picture->sprite = gunimage[chosen];
        } else {
            missing_.Report(*this, kMainMenu, "gunimage[" + std::to_string(chosen) + "]");
        }
    }
    SwitchView(kRifleMarker + chosen, true, kMainMenu);
    // The other marker is found by mirroring the index. Rifle 1 has chosen 0, so place 3 goes on
    // and 3 + 1 - 0 = 4 goes off; rifle 2 has chosen 1, so 4 goes on and 3 + 1 - 1 = 3 goes off.
    // This holds for two rifles only.
    SwitchView(kRifleMarker + 1 - chosen, false, kMainMenu);
    MarkUpgradedRifle(kMainMenu);
}

// The upgrade buttons buy for the chosen rifle; its column carries the mark.
void MainMenuManager::MarkUpgradedRifle(const char* operation) {
    for (size_t i = 0; i < upgrademarker.size(); ++i) {
        if (GameObject* mark =
                missing_.Element(*this, upgrademarker, i, operation, "upgrademarker")) {
            // Markers count from 0 and rifles from 1, so upgrademarker[1] lights for rifle 2.
            // Setting each one also clears the mark of the rifle chosen before.
            mark->SetActive(static_cast<int>(i) + 1 == GunSelected);
        }
    }
}

// The chosen rifle picks the slider and key; without a slider nothing is sold.
void MainMenuManager::Purchase(game::UpgradeKind kind) {
    if (GunSelected != 1 && GunSelected != 2) {
        return;
    }
    const game::Upgrade* upgrade = game::FindUpgrade(GunSelected, kind);
    Slider* slider =
        missing_.Element(*this, gunslider, SliderIndex(GunSelected, kind), kMainMenu, "gunslider");
    // This check has to come before TryPurchase, because that call works on the stored preferences
    // and the slider could not show the result afterwards.
    if (!upgrade || !slider) {
        return;
    }
    // The slider keeps the raised value within its range at once, as a player's drag would.
    float shown = slider->value;
    // The purchase works on the local copy, so a refused one leaves the slider where it was and
    // makes no click.
    if (game::TryPurchase(Preferences::Store(), *upgrade, shown)) {
        slider->SetValue(shown);
        PlayClick(kMainMenu);
    }
}

// Maps a button name to its designer field. The pointer refers to the member itself and is not
// owned by the caller; null means the name is not a link button.
const std::string* MainMenuManager::LinkOf(std::string_view buttonName) const {
    if (buttonName == "More") {
        return &moregamelink;
    }
    if (buttonName == "Rateus") {
        return &rateus;
    }
    if (buttonName == "Link1") {
        return &link1;
    }
    if (buttonName == "Link2") {
        return &link2;
    }
    return nullptr;
}

void MainMenuManager::OpenLink(std::string_view buttonName) {
    PlayClick(kMainMenu);
    // The result is dereferenced unchecked, so callers may pass only names that LinkOf knows. A
    // new link button needs its branch there before its row in MainMenu.
    Application::OpenURL(*LinkOf(buttonName));
}

// A button that would open nothing is not offered.
void MainMenuManager::HideEmptyLinkButtons() {
    for (size_t i = 0; i < linkbuttons.size(); ++i) {
        GameObject* button = missing_.Element(*this, linkbuttons, i, kStart, "linkbuttons");
        if (!button) {
            continue;
        }
        // The object's own name is the key here, so a link button in the scene must be named
        // exactly as in LinkOf. An unmatched one is logged and left as it is.
        const std::string* link = LinkOf(button->name);
        if (!link) {
            Log::Warning("MainMenuManager: linkbuttons[", i, "] '", button->name,
                         "' names no link (More, Rateus, Link1, Link2)");
            continue;
        }
        button->SetActive(!link->empty());
    }
}

void MainMenuManager::ShowInfoPanel(size_t index) {
    PlayClick(kMainMenu);
    if (GameObject* page = missing_.Element(*this, infopanel, index, kMainMenu, "infopanel")) {
        page->SetActive(true);
    }
}

// Goes through all the pages instead of stopping at the first open one, so one press clears any
// that overlap. The result tells Back whether the press has been used up; the CloseInfo button
// ignores it.
bool MainMenuManager::CloseInfoPanel(const char* operation) {
    bool closed = false;
    for (size_t i = 0; i < infopanel.size(); ++i) {
        GameObject* page = missing_.Element(*this, infopanel, i, operation, "infopanel");
        if (page && page->activeSelf()) {
            page->SetActive(false);
            closed = true;
        }
    }
    return closed;
}

void MainMenuManager::QuitGame() {
    PlayClick(kMainMenu);
    Application::Quit();
}

void MainMenuManager::PlayClick(const char* operation) {
    AudioSource* source = missing_.Require(*this, ads, operation, "ads");
    // The click sound is optional: without a clip the press is silent and is not reported, unlike
    // a missing source.
    if (source && click) {
        source->PlayOneShot(click);
    }
}

void MainMenuManager::SwitchPanel(size_t index, bool on, const char* operation) {
    if (GameObject* panel = missing_.Element(*this, Menupanel, index, operation, "Menupanel")) {
        panel->SetActive(on);
    }
}

// A missing panel counts as off, so Back passes over its case and tries the next one.
bool MainMenuManager::IsPanelOn(size_t index, const char* operation) {
    const GameObject* panel = missing_.Element(*this, Menupanel, index, operation, "Menupanel");
    return panel && panel->activeSelf();
}

bool MainMenuManager::IsViewOn(size_t index, const char* operation) {
    const GameObject* view =
        missing_.Element(*this, GunSelection, index, operation, "GunSelection");
    return view && view->activeSelf();
}

// The index also covers the rifle markers, since they share the GunSelection list with the views
// from place 3 on.
void MainMenuManager::SwitchView(size_t index, bool on, const char* operation) {
    if (GameObject* view =
            missing_.Element(*this, GunSelection, index, operation, "GunSelection")) {
        view->SetActive(on);
    }
}

// Accepts null so that callers can pass the result of Require straight in. It enables or disables
// the source component and leaves its object active.
void MainMenuManager::SwitchSource(AudioSource* source, bool on) {
    if (source) {
        source->SetEnabled(on);
    }
}
