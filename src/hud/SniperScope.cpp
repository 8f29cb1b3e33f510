/*
 * Draws the scope overlay in immediate mode, settling everything anew on each OnGUI pass. The
 * weapon status found above this object decides whether the picture is drawn and whether the
 * listed objects are on. The slider's result goes back into vSliderValue, which SliderValue hands
 * to whoever asks through AimScope.
 */
#include "hud/SniperScope.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/gui/GUI.h"

using namespace engine;

namespace {

constexpr float kScopeAspect = 1.8f;  // picture width per unit of screen height
constexpr float kTopValue = 15;       // the slider's top end; its bottom is 0

}  // namespace

SniperScope::SniperScope()
    : w(static_cast<float>(Screen::width())), h(static_cast<float>(Screen::height())) {}

void SniperScope::Fields(FieldVisitor& visitor) {
    FIELD(scopeTexture);
    FIELD(objectsToDeactivate);
    STATE(vSliderValue);
    FIELD(style);
    STATE(w);
    STATE(h);
}

void SniperScope::Awake() {
    w = static_cast<float>(Screen::width());
    h = static_cast<float>(Screen::height());
    weapScript_ = GetComponentInParent<game::WeaponStatus::Source>();
}

void SniperScope::OnGUI() {
    GUI::SetSkin(&style);
    const bool aimed = WeaponAimed();
    if (aimed) {
        const int width = Screen::width();
        const int height = Screen::height();
        // The width follows the height: 1080 px high gives 1944 px, so on a 1920 px screen the
        // picture starts at -12 and overhangs 12 px each side.
        const float pictureWidth = height * kScopeAspect;
        GUI::DrawTexture(Rect(width / 2 - pictureWidth * 0.5f, 0, pictureWidth, height),
                         scopeTexture.get());
    }
    ShowListed(!aimed);
    vSliderValue = GUI::VerticalSlider(Rect(w * 0.05f, h * 0.58f, w * 0.1f, h * 0.4f), vSliderValue,
                                       kTopValue, 0);
}

bool SniperScope::WeaponAimed() const {
    // No source or no current weapon counts as not aimed, which keeps the listed objects switched
    // on.
    const game::WeaponStatus* status = weapScript_ ? weapScript_->CurrentWeaponStatus() : nullptr;
    return status && status->aimed;
}

void SniperScope::ShowListed(bool shown) {
    for (const Ref<GameObject>& listed : objectsToDeactivate) {
        if (listed) {
            listed->SetActive(shown);
        }
    }
}
