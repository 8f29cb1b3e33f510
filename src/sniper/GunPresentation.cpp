#include "sniper/Gun.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/MeshRenderer.h"
#include "sniper/FPSController.h"

// How the rifle looks and feels in hand: its bob and sway, the look sensitivity and field of
// view of the zoom step, the crosshair, the scope overlay with the aim read-out, and the slider.

using namespace engine;

namespace {
// Zoomed look per degree of the step's field of view: one count turns the same share of the
// view at every step.
constexpr float kZoomedSensitivity = 0.16f / 10;
constexpr float kZoomUpgradeDepth = 0.5f;  // of the top step's view a full upgrade takes off
constexpr float kFovEase = 10;             // the unzoomed view covers 1/10 of the way a frame
constexpr float kCrosshairAlpha = 0.8f;
constexpr float kScopeAspect = 1.8f;  // scope overlay width per screen height
constexpr Color kScopeSurround{0.04f, 0.04f, 0.05f, 1};  // the mask's own dark, beside it
constexpr int kOffsetFontSize = 24;
constexpr float kReadoutPlace = 0.86f;  // from the top, per screen height: below the breath bar
constexpr float kReadoutHeight = 30;    // pixels
constexpr float kReadoutPadding = 6;    // pixels of backing box beside the read-out's text
constexpr Color kReadoutBacking{0.95f, 0.93f, 0.88f, 0.75f};
constexpr float kBreathBarWidth = 0.2f;         // per screen height
constexpr float kBreathBarHeightPlace = 0.78f;  // from the top, per screen height
constexpr float kBreathBarThickness = 6;        // pixels
constexpr Color kBreathBarBack{0, 0, 0, 0.4f};
constexpr Color kBreathBarFill{0.85f, 0.95f, 1, 0.85f};
}  // namespace

// Weapon bob and sway: the rifle swings by the view's last turn and rolls when walking
// sideways.
void Gun::SwayInHand() {
    const float speed = FPSmotor->motor
                            ? Math::Clamp(FPSmotor->motor->velocity.magnitude() * 0.5f, 0.0f, 10.0f)
                            : 0.0f;
    float frequency = 0;
    float amplitude = 0.05f;
    if (speed > 2) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (speed >= 1) {
        frequency = 1;
        amplitude = 0.1f;
    }
    const float step = Time::fixedDeltaTime();
    const float t = Time::time();
    const Vector3 bob{amplitude * 0.2f * std::sin(frequency * t * 5),
                      amplitude * 0.3f * std::cos(frequency * t * 10), 0};
    transform()->SetLocalPosition(
        Vector3::Lerp(transform()->localPosition(), positionTemp + bob, step * 4));

    const Vector3 rest = rotationTemp.eulerAngles();
    const Quaternion sway =
        Quaternion::Euler(rest.x + FPSmotor->rotationDif.x, rest.y + FPSmotor->rotationDif.y,
                          rest.z + FPSmotor->direction.x * 7);
    transform()->SetLocalRotation(Quaternion::Lerp(transform()->localRotation(), sway, step * 3));
}

void Gun::ApplySensitivityAndSway() {
    if (!FPSmotor) {
        return;
    }
    const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->sensitivityXMult = sensitivity;
    FPSmotor->sensitivityYMult = sensitivity;
    FPSmotor->Noise = Zooming;
}

// Zoomed, the view jumps to the slider's step; unzoomed it eases back a tenth per frame.
void Gun::ApplyFieldOfView() {
    if (!NormalCamera) {
        return;
    }
    if (!Zooming) {
        NormalCamera->fieldOfView += (fovTemp - NormalCamera->fieldOfView) / kFovEase;
        return;
    }
    const int step = ZoomStepOf(vSliderValue);
    const float fieldOfView = ZoomStepFieldOfView(step);
    if (fieldOfView <= 0) {
        if (zoomListReported_) {
            return;
        }
        zoomListReported_ = true;
        Log::Warning("Gun on ", gameObject()->Path(), ": SniperZoomList has no entry ", step - 1,
                     " (it needs ", kTopZoomStep, ")");
        return;
    }
    MouseSensitiveZoom = MouseSensitive * kZoomedSensitivity * fieldOfView;
    NormalCamera->fieldOfView = fieldOfView;
}

// The zoom upgrade deepens the scope: the higher the step, the narrower it gets, down to
// half the designed view at the top step when fully bought.
float Gun::ZoomStepFieldOfView(int step) const {
    if (step < 1 || step > static_cast<int>(SniperZoomList.size())) {
        return 0;
    }
    const float depth = kZoomUpgradeDepth * zoomUpgrade * (step - 1) / (kTopZoomStep - 1);
    return SniperZoomList[step - 1] * (1 - depth);
}

// The scope picture is the main view through the rifle's own place: the rifle is hidden while
// scoped at every step, not only its weapon camera.
void Gun::ShowRifleModel(bool shown) {
    if (shown == modelShown_) {
        return;
    }
    modelShown_ = shown;
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->SetEnabled(shown);
    }
}

float Gun::ZoomFactor() const {
    const float zoomed = Zooming ? ZoomStepFieldOfView(ZoomStepOf(vSliderValue)) : 0;
    if (zoomed <= 0 || fovTemp <= 0) {
        return 1;
    }
    return std::tan(Math::Deg2Rad * fovTemp / 2) / std::tan(Math::Deg2Rad * zoomed / 2);
}

void Gun::DrawCrosshair() {
    if (Zooming) {
        DrawScope();
        return;
    }
    if (!CrosshairImg) {
        return;
    }
    const float crossWidth = static_cast<float>(CrosshairImg->width());
    const float crossHeight = static_cast<float>(CrosshairImg->height());
    GUI::SetColor(Color(1, 1, 1, kCrosshairAlpha));
    GUI::DrawTexture(Rect((Screen::width() - crossWidth) / 2, (Screen::height() - crossHeight) / 2,
                          crossWidth, crossHeight),
                     CrosshairImg.get());
    GUI::SetColor(Color::white());
}

// The scope mask is as tall as the screen and 1.8 times as wide, centred; on a wider screen the
// strips beside it are darkened as the mask is, so no unmasked zoomed picture shows at the edges.
void Gun::DrawScope() {
    if (!CrosshairZoom) {
        return;
    }
    const float screenWidth = static_cast<float>(Screen::width());
    const float screenHeight = static_cast<float>(Screen::height());
    const float left = static_cast<float>(Screen::width() / 2) - 0.9f * screenHeight;
    const float right = left + kScopeAspect * screenHeight;
    GUI::DrawTexture(Rect(left, 0, right - left, screenHeight), CrosshairZoom.get());
    if (left > 0 || right < screenWidth) {
        GUI::SetColor(kScopeSurround);
        GUI::DrawTexture(Rect(0, 0, std::max(left, 0.0f), screenHeight), Texture2D::White().get());
        GUI::DrawTexture(Rect(right, 0, std::max(screenWidth - right, 0.0f), screenHeight),
                         Texture2D::White().get());
        GUI::SetColor(Color::white());
    }
    DrawOffsetReadout();
}

// The aim offset ("H : V", thousandths) shows only once one is set, centred low in the scope,
// clear of the reticle and the target it is on.
void Gun::DrawOffsetReadout() {
    if (Offset.x == 0 && Offset.y == 0) {
        return;
    }
    GUI::skin()->label.fontSize = kOffsetFontSize;
    GUI::skin()->label.textColor = Color::black();
    std::ostringstream readout;
    readout << "H " << Offset.x << " : V " << Offset.y;
    const GUISkin& skin = *GUI::skin();
    const Font& font = skin.font ? *skin.font.get() : *Font::Default();
    const float textWidth = font.MeasureLine(readout.str(), kOffsetFontSize);
    const Rect place((Screen::width() - textWidth) / 2, Screen::height() * kReadoutPlace,
                     textWidth + 1, kReadoutHeight);
    GUI::SetColor(kReadoutBacking);
    GUI::DrawTexture(
        Rect(place.x - kReadoutPadding, place.y, textWidth + 2 * kReadoutPadding, place.height),
        Texture2D::White().get());
    GUI::SetColor(Color::white());
    GUI::Label(place, readout.str());
}

// A thin bar under the scope's centre: the breath still to hold (Left Shift on desktop).
void Gun::DrawBreathBar() {
    if (!Zooming || !FPSmotor) {
        return;
    }
    const float width = kBreathBarWidth * Screen::height();
    const Rect bar((Screen::width() - width) / 2, Screen::height() * kBreathBarHeightPlace, width,
                   kBreathBarThickness);
    GUI::SetColor(kBreathBarBack);
    GUI::DrawTexture(bar, Texture2D::White().get());
    GUI::SetColor(kBreathBarFill);
    GUI::DrawTexture(Rect(bar.x, bar.y, width * FPSmotor->BreathShare(), bar.height),
                     Texture2D::White().get());
    GUI::SetColor(Color::white());
}

Rect Gun::SliderRect() const {
    return Rect(w * 0.05f, h * 0.58f, w * 0.1f, h * 0.4f);
}

// Pointer positions count y from the bottom, the GUI from the top.
bool Gun::PointerOnSlider(Vector2 pointer) const {
    const Rect slider = SliderRect();
    const float fromTop = static_cast<float>(Screen::height()) - pointer.y;
    return pointer.x >= slider.x && pointer.x <= slider.xMax() && fromTop >= slider.y &&
           fromTop <= slider.y + slider.height;
}

void Gun::DrawZoomSlider() {
    vSliderValue = GUI::VerticalSlider(SliderRect(), vSliderValue, kTopZoomStep, 0);
}
