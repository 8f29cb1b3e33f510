/*
 * Passes one value both ways between a toggle and the stored sound key: the key sets the toggle on
 * enabling, then the toggle overwrites the key on each update.
 */
#include "menus/SettingPanel.h"

#include "engine/Preferences.h"
#include "engine/ui/Toggle.h"
#include "game/Progress.h"

using namespace engine;
using game::ProgressKeys::Sound;

void SettingPanel::Fields(FieldVisitor& visitor) {
    FIELD(currrentname);
}

// Whichever toggle it names, the panel serves the sound key.
void SettingPanel::OnEnable() {
    Toggle* toggle = GetComponent<Toggle>();
    if (!toggle) {
        missing_.Report(*this, "OnEnable", "a Toggle on its object");
        return;
    }
    const int sound = Preferences::GetInt(Sound, 0);
    // Another stored value leaves the toggle as it stands, and the next Update replaces it with 0
    // or 1.
    if (sound == 1 || sound == 0) {
        toggle->SetIsOn(sound == 1);
    }
}

void SettingPanel::Update() {
    const Toggle* toggle = GetComponent<Toggle>();
    if (!toggle) {
        missing_.Report(*this, "Update", "a Toggle on its object");
        return;
    }
    Preferences::SetInt(Sound, toggle->isOn ? 1 : 0);
}
