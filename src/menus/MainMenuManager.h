#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/audio/AudioClip.h"
#include "game/Progress.h"
#include "game/RunState.h"

namespace engine {
class AudioSource;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

// The main menu's controller: moves between the menu's panels, keeps the sound, music and
// blood settings in step with their toggles and the progress store, sells rifle upgrades for
// score points, lets the player choose a rifle and starts a level. After a level left through
// the next-level button it reopens the level list on the page of the next level. Every menu
// button calls MainMenu with its own name; the level buttons call LevelSelection.
class MainMenuManager : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void ClassFields(engine::FieldVisitor& visitor);
    static void Operations(engine::OperationList<MainMenuManager>& operations);

    // Callbacks
    void Start() override;
    void Update() override;

    // Buttons: the dispatch by button name, the level buttons and the back button (and key).
    void MainMenu(std::string btnname);
    void LevelSelection(int levelnumber);
    void Back();

    // Timed call 2 s after a level choice, and the routine it starts: 2 s on, GamePlay loads.
    void loadscen();
    engine::Coroutine Adend();

    // Start and every frame: the settings keys against the toggles and sound sources.
    void DefaultSoundSetting();
    void CheckTooglevalue();

    // Designer fields
    engine::Ref<engine::GameObject> Adsshow;  // notice from a level choice to the interstitial
    // [0] home, [1] rifle, [2] mission, [3] levels 1..15 (two pages), [4] levels 21..30,
    // [5] quit, [6] loading, [7] settings.
    std::vector<engine::Ref<engine::GameObject>> Menupanel;
    std::vector<engine::Ref<engine::GameObject>> LevelSelectedpanel;  // [0], [1]: list pages
    engine::Ref<engine::Toggle> Toggleaudio;                          // sound effects
    engine::Ref<engine::Toggle> ToggleMusic;                          // menu music
    engine::Ref<engine::Toggle> Toggleblood;                          // blood effects
    engine::AssetRef<engine::AudioClip> click;                        // button click
    engine::Ref<engine::AudioSource> music;                           // menu music
    // [0] main view, [1] upgrade view, [2] rifle choice view, [3] rifle 1 marker, [4] rifle 2's.
    std::vector<engine::Ref<engine::GameObject>> GunSelection;
    // [0] zoom, [1] range, [2] stability of rifle 1; [4], [5], [6] of rifle 2; [3] unused.
    std::vector<engine::Ref<engine::Slider>> gunslider;
    engine::Ref<engine::Text> Scoretext;                        // shows "Score"
    std::vector<engine::AssetRef<engine::Texture2D>> gunimage;  // [0] rifle 1, [1] rifle 2
    engine::Ref<engine::Image> gunimg;                          // the chosen rifle, spinning
    engine::Ref<engine::Slider> loadingslider;  // loading panel's bar, grows 1 per second
    std::string moregamelink;                   // web links of "More", "Rateus", "Link1", "Link2"
    std::string rateus;
    std::string link1;
    std::string link2;
    // Buttons that open a web link, each named as its button ("More", "Rateus", "Link1",
    // "Link2"); one whose link is empty is switched off at start.
    std::vector<engine::Ref<engine::GameObject>> linkbuttons;
    std::vector<engine::Ref<engine::GameObject>> infopanel;  // [0] privacy, [1] credits
    // The upgrade view's marks of the rifle its purchases improve: [0] rifle 1, [1] rifle 2.
    std::vector<engine::Ref<engine::GameObject>> upgrademarker;

    // Runtime state
    engine::Ref<engine::AudioSource> ads;  // own sound source, found at start; plays click
    int fakescore = -1;                    // last score shown; -1: the first frame writes it
    bool isloading = false;                // a level is being loaded

    // Class-wide: the choices the gameplay scene reads, kept with the game's shared run state.
    static inline int& LevelSelected = game::MenuChoices::LevelSelected;
    static inline int& GunSelected = game::MenuChoices::GunSelected;

private:
    void ReopenLevelList();
    void StartLoading(const char* scene, const char* operation);
    // Writes the score into Scoretext; false when there is none.
    bool ShowScore(int score, const char* operation);
    void ShowScoreText(bool shown, const char* operation);
    void OpenLevelList(size_t list);
    void TurnPage(size_t from, size_t to);
    void ShowRifleView(size_t view);
    void ChooseRifle(int rifle);
    void MarkUpgradedRifle(const char* operation);
    void Purchase(game::UpgradeKind kind);
    // The designer-set link a button of that name opens; null for a name that opens none.
    const std::string* LinkOf(std::string_view buttonName) const;
    void OpenLink(std::string_view buttonName);
    void HideEmptyLinkButtons();
    void ShowInfoPanel(size_t index);
    // Closes an open privacy or credits panel; false when none was open.
    bool CloseInfoPanel(const char* operation);
    void QuitGame();
    void PlayClick(const char* operation);
    void SwitchPanel(size_t index, bool on, const char* operation);
    bool IsPanelOn(size_t index, const char* operation);
    bool IsViewOn(size_t index, const char* operation);
    void SwitchView(size_t index, bool on, const char* operation);
    static void SwitchSource(engine::AudioSource* source, bool on);

    std::string sceneToLoad_ = "GamePlay";  // what the loading panel leads to
    engine::MissingReference missing_{"MainMenuManager"};
    std::set<std::string, std::less<>> unknownButtons_;  // names already logged once
};
