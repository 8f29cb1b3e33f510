#include "hud/AmmoDisplay.h"

#include <cmath>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GUI.h"

using namespace engine;
using game::WeaponKind;

namespace {

constexpr float kTint = 0.9f;           // opacity of the box and a lit tab
constexpr float kDimTab = 0.3f;         // opacity of the other tabs
constexpr float kLitThreshold = 0.32f;  // below it the fading tab hands the light on
constexpr float kFadeRate = 20;         // share of the way per second
constexpr float kTabHeight = 30;
// The tabs stack in the top right corner, clear of the pause button in the top left and the
// clock at the top centre on any screen from 4:3 to 21:9.
constexpr float kTabWidth = 180;
constexpr float kTabMargin = 6;

// Whole numbers without decimals, others in their shortest general form.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void AmmoDisplay::Fields(FieldVisitor& visitor) {
    FIELD(guiStyle);
    FIELD(display);
    STATE(bulletsLeft);
    STATE(clips);
    STATE(weaponManager);
    STATE(color);
}

void AmmoDisplay::Awake() {
    for (Behaviour* behaviour : GetComponents<Behaviour>()) {
        if (auto* source = dynamic_cast<game::WeaponStatus::Source*>(behaviour)) {
            weaponManager = behaviour;
            source_ = source;
            rack_ = dynamic_cast<game::WeaponRack*>(behaviour);
            return;
        }
    }
}

void AmmoDisplay::Update() {
    if (const game::WeaponStatus* selected = Selected()) {
        weaponscript = selected;
    }
    if (!weaponscript) {
        return;
    }
    switch (weaponscript->kind) {
        case WeaponKind::MachineGun:
        case WeaponKind::ShotGun:
            bulletsLeft = weaponscript->roundsInClip;
            clips = static_cast<float>(weaponscript->reserve);
            break;
        case WeaponKind::GrenadeLauncher:
            clips = static_cast<float>(weaponscript->grenades);
            break;
        case WeaponKind::Knife:
            break;
    }
    if (currentWeapon != Selected()) {
        color = Math::Lerp(color, kDimTab, Time::deltaTime() * kFadeRate);
        if (color < kLitThreshold) {
            currentWeapon = Selected();
        }
    }
}

void AmmoDisplay::OnGUI() {
    if (!display) {
        return;
    }
    GUI::SetSkin(&guiStyle);
    GUI::SetColor(Color(1, 1, 1, kTint));
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (weaponscript) {
        GUI::Box(Rect(width - 110, height - 55, 100, 45), AmmoText());
    }
    if (rack_) {
        DrawTabs();
    }
}

std::string AmmoDisplay::AmmoText() const {
    if (!weaponscript) {
        return {};
    }
    switch (weaponscript->kind) {
        case WeaponKind::Knife:
            return "\u221e";
        case WeaponKind::GrenadeLauncher:
            return Number(clips);
        default:
            return Number(static_cast<float>(bulletsLeft)) + " | " + Number(clips);
    }
}

const game::WeaponStatus* AmmoDisplay::Selected() const {
    return source_ ? source_->CurrentWeaponStatus() : nullptr;
}

// The tint of the last tab stays for the rest of the pass.
void AmmoDisplay::DrawTabs() {
    const game::WeaponStatus* selected = Selected();
    const float columnHeight = rack_->CarriedCount() * (kTabHeight + GUILayout::kSpacing);
    GUILayout::BeginArea(Rect(static_cast<float>(Screen::width()) - kTabWidth - kTabMargin,
                              kTabMargin, kTabWidth, columnHeight));
    for (int carried = 0; carried < rack_->CarriedCount(); ++carried) {
        const game::WeaponStatus* tab = rack_->CarriedStatus(carried);
        float opacity = kDimTab;
        if (tab && tab == currentWeapon && currentWeapon == selected) {
            color = Math::Lerp(color, kTint, Time::deltaTime() * kFadeRate);
            opacity = color;
        }
        GUI::SetColor(Color(1, 1, 1, opacity));
        if (GUILayout::Button(tab ? tab->name : std::string(), {GUILayout::Height(kTabHeight)})) {
            rack_->RequestSwitch(carried);
        }
    }
    GUILayout::EndArea();
}
