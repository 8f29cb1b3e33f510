#include "sniper/Gun.h"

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
constexpr int kOffsetFontSize = 24;
constexpr float kReadoutDrop = 8;     // pixels from the reticle's horizontal line to the read-out
constexpr float kReadoutPadding = 6;  // pixels of backing box beside the read-out's text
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

void Gun::DrawCrosshair() {
    const int screenWidth = Screen::width();
    const float screenHeight = static_cast<float>(Screen::height());
    const float crossWidth = CrosshairImg ? static_cast<float>(CrosshairImg->width()) : 0.0f;
    const float crossHeight = CrosshairImg ? static_cast<float>(CrosshairImg->height()) : 0.0f;
    if (!Zooming) {
        if (CrosshairImg) {
            GUI::SetColor(Color(1, 1, 1, kCrosshairAlpha));
            GUI::DrawTexture(Rect((screenWidth - crossWidth) / 2, (screenHeight - crossHeight) / 2,
                                  crossWidth, crossHeight),
                             CrosshairImg.get());
            GUI::SetColor(Color::white());
        }
        return;
    }
    if (!CrosshairZoom) {
        return;
    }
    const float half = static_cast<float>(screenWidth / 2);
    GUI::DrawTexture(Rect(half - 0.9f * screenHeight, 0, kScopeAspect * screenHeight, screenHeight),
                     CrosshairZoom.get());
    GUI::skin()->label.fontSize = kOffsetFontSize;
    GUI::skin()->label.textColor = Color::black();
    std::ostringstream readout;
    readout << "H " << Offset.x << " : V " << Offset.y;
    // Placed right of the centre by the unzoomed crosshair's size, then dropped just below the
    // reticle's horizontal line onto a light box, so the line never runs through the digits.
    Rect place(screenWidth * 0.5f - crossWidth * 0.2f + 30,
               screenHeight * 0.5f - crossHeight * 0.2f, 200, 30);
    place.y += crossHeight * 0.2f + kReadoutDrop;
    const GUISkin& skin = *GUI::skin();
    const Font& font = skin.font ? *skin.font.get() : *Font::Default();
    const float textWidth = font.MeasureLine(readout.str(), kOffsetFontSize);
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
