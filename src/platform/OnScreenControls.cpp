/*
 * Shares out fingers among the on-screen controls and draws their icons. The first query in a
 * frame makes RefreshKit settle the whole kit: fingers already held are followed or let go, then
 * new touches are given to free controls. Later queries in that frame read the stored result, so
 * the order in which objects update does not matter. MakeOnScreenControls builds the standard
 * layout.
 */
#include "platform/OnScreenControls.h"

#include "platform/OnScreenButton.h"
#include "platform/OnScreenLookPad.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GUI.h"

namespace platform {
namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

constexpr float kReferenceHeight = 720;  // pixels of the screen the layout is made for
constexpr int kDepth = -10;              // over the game's own GUI, under the ads
constexpr float kRestAlpha = 0.7f;       // icons at rest; held ones are opaque

engine::Vector2 GuiPoint(engine::Vector2 touchPosition) {
    // Touches count y from the bottom, the GUI from the top: on a screen 720 high, 700 becomes 20.
    return {touchPosition.x, engine::Screen::height() - touchPosition.y};
}

bool Lifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

void OnScreenControl::Fields(engine::FieldVisitor& visitor) {
    FIELD(anchor);
    FIELD(offset);
    FIELD(size);
    FIELD(icon);
}

bool OnScreenControl::OwnsFinger(int fingerId) {
    // Brings ownership up to date first, so the answer holds even if no control has been asked yet
    // this frame.
    RefreshKit();
    for (const TouchControl* control : TouchInput::Controls()) {
        const auto* onScreen = dynamic_cast<const OnScreenControl*>(control);
        if (onScreen && onScreen->finger_ == fingerId) {
            return true;
        }
    }
    return false;
}

float OnScreenControl::ScreenScale() {
    return engine::Screen::height() / kReferenceHeight;
}

engine::Rect OnScreenControl::ScreenRect() const {
    const float scale = ScreenScale();
    // The anchor is a fraction of the screen and the offset is in reference pixels. At 1280 x 720
    // the fire button's centre is (1280 - 150, 720 - 160) = (1130, 560).
    const float centreX = anchor.x * engine::Screen::width() + offset.x * scale;
    const float centreY = anchor.y * engine::Screen::height() + offset.y * scale;
    return {centreX - size.x * scale * 0.5f, centreY - size.y * scale * 0.5f, size.x * scale,
            size.y * scale};
}

std::optional<int> OnScreenControl::finger() const {
    RefreshKit();
    return finger_;
}

// A new engine counts frames from 0 again, so a control coming in makes the kit look afresh.
// Looking twice in one frame gives the same answers.
void OnScreenControl::OnEnable() {
    kitFrame_ = -1;
    SyncShown();
}

void OnScreenControl::Update() {
    SyncShown();
}

void OnScreenControl::OnGUI() {
    // A control without an icon draws nothing but can still take fingers.
    if (!switchedOn() || !icon) {
        return;
    }
    const bool held = ThisFrame().held;
    engine::GUI::SetDepth(kDepth);
    engine::GUI::SetColor(engine::Color(1, 1, 1, held ? 1.0f : kRestAlpha));
    engine::GUI::DrawTexture(IconRect(), icon.get());
}

void OnScreenControl::OnDisable() {
    SetSwitchedOn(false);
    Release();
}

const OnScreenControl::Frame& OnScreenControl::ThisFrame() const {
    RefreshKit();
    return frame_;
}

engine::Rect OnScreenControl::IconRect() const {
    return ScreenRect();
}

void OnScreenControl::RefreshKit() {
    if (kitFrame_ == engine::Time::frameCount()) {
        return;
    }
    kitFrame_ = engine::Time::frameCount();

    std::vector<const OnScreenControl*> kit;
    for (const TouchControl* control : TouchInput::Controls()) {
        if (const auto* onScreen = dynamic_cast<const OnScreenControl*>(control)) {
            kit.push_back(onScreen);
        }
    }
    const std::vector<Touch>& touches = Input::touches();
    // Held fingers come first, so that a control let go in this frame is free for a new touch in
    // the loop below.
    for (const OnScreenControl* control : kit) {
        control->frame_ = Frame{};
        if (!control->finger_) {
            continue;
        }
        const auto touch = std::ranges::find(touches, *control->finger_, &Touch::fingerId);
        // Began on an owned finger also occurs when the kit is looked at twice in one frame; the
        // finger is dropped here and claimed again below.
        if (touch == touches.end() || Lifted(*touch) || touch->phase == TouchPhase::Began) {
            control->finger_.reset();  // lifted, or lost and down again somewhere new
            continue;
        }
        // The position is not checked again, so a finger that slides off its control keeps holding
        // it.
        control->frame_.held = true;
        control->frame_.moved = touch->deltaPosition;
    }
    for (const Touch& touch : touches) {
        // Only a touch that lands on a control can claim it; sliding onto one does nothing.
        if (touch.phase != TouchPhase::Began) {
            continue;
        }
        const engine::Vector2 point = GuiPoint(touch.position);
        const OnScreenControl* taker = nullptr;
        for (const OnScreenControl* control : kit) {
            const bool free = !control->finger_;
            const bool under = control->ScreenRect().Contains(point);
            // The lowest claimOrder wins, and a tie goes to the control listed first. A held
            // control is skipped, so a second finger on it can go to another one beneath.
            if (free && under && (!taker || control->claimOrder() < taker->claimOrder())) {
                taker = control;
            }
        }
        if (taker) {
            taker->finger_ = touch.fingerId;
            taker->pressPoint_ = point;
            // Pressed lasts for this frame only, as the next refresh starts from an empty Frame.
            taker->frame_ = Frame{true, true, {}};
        }
    }
}

void OnScreenControl::Release() const {
    finger_.reset();
    frame_ = Frame{};
}

void OnScreenControl::SyncShown() {
    SetSwitchedOn(shown_ && isActiveAndEnabled());
    // A hidden or disabled control loses its finger, and one still on the screen must be lifted
    // and put down again to count.
    if (!switchedOn()) {
        Release();
    }
}

namespace {

void Place(OnScreenControl& control, engine::Vector2 anchor, engine::Vector2 offset,
           engine::Vector2 size, std::string_view icon) {
    control.anchor = anchor;
    control.offset = offset;
    control.size = size;
    std::string error;
    // A missing icon is only logged, and the control stays usable.
    if (!control.icon.SetPath(icon, error)) {
        engine::Log::Warning("On-screen controls: icon ", icon, ": ", error);
    }
}

OnScreenButton& AddButton(engine::Scene& scene, engine::Transform& root, std::string name) {
    return *scene.CreateObject(std::move(name), &root)->AddComponent<OnScreenButton>();
}

}  // namespace

engine::GameObject* MakeOnScreenControls(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* root = scene.CreateObject("TouchControls", parent);
    engine::Transform& at = *root->transform();

    // At 1280 x 720 the pad covers x 620 to 1280 and y 120 to 720, which includes the fire and
    // reload buttons, so claimOrder decides who gets a finger there.
    auto* pad = scene.CreateObject("LookPad", &at)->AddComponent<OnScreenLookPad>();
    Place(*pad, {1, 0.5f}, {-330, 60}, {660, 600}, "textures/touch_look");

    OnScreenButton& fire = AddButton(scene, at, "Fire");
    fire.button = "Fire1";
    Place(fire, {1, 1}, {-150, -160}, {180, 180}, "textures/touch_fire");

    OnScreenButton& reload = AddButton(scene, at, "Reload");
    // Reload and pause map key codes, which KeyDown answers, while fire maps a button name and so
    // can also read as held.
    reload.key = engine::KeyCode::R;
    Place(reload, {1, 1}, {-330, -90}, {110, 110}, "textures/touch_reload");

    OnScreenButton& pause = AddButton(scene, at, "Pause");
    pause.key = engine::KeyCode::Escape;
    Place(pause, {0.5f, 0}, {0, 60}, {90, 90}, "textures/touch_pause");
    return root;
}

}  // namespace platform
