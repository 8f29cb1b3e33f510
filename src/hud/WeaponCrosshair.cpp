#include "hud/WeaponCrosshair.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "game/Pause.h"

using namespace engine;

namespace {

constexpr int kMostSingleFireSteps = 4;  // a single-fire kick opens the gap while below this

// The platform's own pointer press this frame: the mouse's left button or a touch that begins.
bool PointerWentDown() {
    if (Input::GetMouseButtonDown(0)) {
        return true;
    }
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began) {
            return true;
        }
    }
    return false;
}

}  // namespace

void WeaponCrosshair::Fields(FieldVisitor& visitor) {
    FIELD(crosshairTexture);
    FIELD(length, AtLeast(0), "px");
    FIELD(width, AtLeast(0), "px");
    FIELD(dynamicCrosshair);
    FIELD(crosshairResponce, AtLeast(0), "px");
    FIELD(defaultDistance, AtLeast(0), "px");
    FIELD(smooth, AtLeast(0), "s");
    STATE(crosshair);
    STATE(distance);
    STATE(currentDistance);
    STATE(weaponManager);
}

// The first weapon holder on the root or below publishes the weapon; the motor's flags come
// from whatever on the rig publishes them (the same holder).
void WeaponCrosshair::Awake() {
    lineStyle = GUIStyle{};
    lineStyle.background = crosshairTexture;
    const GameObject& root = *transform()->root()->gameObject();
    for (Behaviour* behaviour : root.GetComponentsInChildren<Behaviour>(true)) {
        if (!source_) {
            if (auto* source = dynamic_cast<game::WeaponStatus::Source*>(behaviour)) {
                if (dynamic_cast<game::WeaponRack*>(behaviour)) {
                    source_ = source;
                    weaponManager = behaviour;
                }
            }
        }
        if (!motor_) {
            motor_ = dynamic_cast<game::SoldierStatus::Source*>(behaviour);
        }
    }
}

void WeaponCrosshair::Update() {
    if (const game::WeaponStatus* selected = source_ ? source_->CurrentWeaponStatus() : nullptr) {
        weaponScript = selected;
    }
    if (game::GamePaused()) {
        return;
    }
    if (dynamicCrosshair) {
        FireOrWalkStep(weaponScript, EaseShare());
    } else {
        distance = defaultDistance;
    }
    if (weaponScript) {
        crosshair = !weaponScript->aimed;
    }
}

void WeaponCrosshair::OnGUI() {
    const int screenWidth = Screen::width();
    const int screenHeight = Screen::height();
    if (distance > screenHeight / 2 || !crosshair) {
        return;
    }
    const float screenW = static_cast<float>(screenWidth);
    const float screenH = static_cast<float>(screenHeight);
    const float gap = distance;
    const float bar = length;
    const float thick = width;
    GUI::Box(Rect((screenW - gap) * 0.5f - bar, (screenH - thick) * 0.5f, bar, thick), "",
             lineStyle);
    GUI::Box(Rect((screenW + gap) * 0.5f, (screenH - thick) * 0.5f, bar, thick), "", lineStyle);
    GUI::Box(Rect((screenW - thick) * 0.5f, (screenH - gap) * 0.5f - bar, thick, bar), "",
             lineStyle);
    GUI::Box(Rect((screenW - thick) * 0.5f, (screenH + gap) * 0.5f, thick, bar), "", lineStyle);
}

// A single-fire press kicks the gap open at once (up to four steps); automatic fire aims it at
// twice the step; walking at the step plus twice the speed; otherwise it rests.
void WeaponCrosshair::FireOrWalkStep(const game::WeaponStatus* weapon, float share) {
    const bool click = PointerWentDown();
    if (weapon && (click || weapon->fire)) {
        if (weapon->singleFire) {
            if (click && weapon->canFire && !weapon->reloading && !weapon->noBullets) {
                if (distance < crosshairResponce * kMostSingleFireSteps) {
                    distance += crosshairResponce;
                }
            } else {
                distance = Math::Lerp(distance, defaultDistance, share);
            }
            return;
        }
        currentDistance =
            weapon->fire && !weapon->noBullets ? crosshairResponce * 2 : defaultDistance;
    } else {
        const game::SoldierStatus* soldier = motor_ ? motor_->CurrentSoldierStatus() : nullptr;
        currentDistance =
            soldier && soldier->walking ? crosshairResponce + 2 * soldier->speed : defaultDistance;
    }
    distance = Math::Lerp(distance, currentDistance, share);
}

float WeaponCrosshair::EaseShare() const {
    return smooth > 0 ? Time::deltaTime() / smooth : 1.0f;
}
