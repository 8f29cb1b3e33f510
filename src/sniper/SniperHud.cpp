/*
 * Reads the rifle, the wind and the shared hit count, and draws them as text and marks around the
 * scope. Update notices new hits and measures the range; OnGUI then only draws from those stored
 * results. Both go through Rifle(), so with no active rifle nothing is measured or drawn. Sizes
 * are written for a screen 720 high and multiplied by one scale, and the hit mark runs on a timer
 * that NoticeHits starts and counts down.
 */
#include "sniper/SniperHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/RunState.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"

using namespace engine;

namespace {
constexpr int kAboveTheScope = -1;       // GUI depth: the rifle's scope draws at 0, beneath
constexpr float kReferenceHeight = 720;  // the sizes below are for a screen 720 high
constexpr float kColumnWidth = 250;
constexpr float kColumnRight = 16;  // from the right edge
constexpr float kColumnTop = 76;    // below the top banners and the frame counter
constexpr float kRowHeight = 40;
constexpr float kRowGap = 6;
constexpr int kFontSize = 24;
constexpr int kZoomFontSize = 28;
constexpr float kZoomLabelHeight = 38;
constexpr float kMarkSpread = 22;  // from the reticle to each tick of the hit mark
constexpr float kMarkTick = 7;
constexpr int kMarkFontSize = 26;
constexpr float kCalmWind = 0.05f;  // m/s below which the wind reads calm
const Color kBacking{0.05f, 0.06f, 0.07f, 0.6f};
const Color kText{0.95f, 0.95f, 0.9f, 1};
const Color kTargetHit{1, 0.78f, 0.2f, 1};
const Color kCivilianHit{1, 0.25f, 0.2f, 1};

// Text longer than 47 characters is cut off by snprintf rather than overrunning the buffer.
std::string Format(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

void SniperHud::Fields(FieldVisitor& visitor) {
    FIELD(RangeReach, AtLeast(0), "m");
    FIELD(HitMarkerSeconds, AtLeast(0), "s");
    STATE(range);
    STATE(hitsSeen);
    STATE(hitMarkerLeft);
    STATE(hitText);
    STATE(hitCivilian);
}

void SniperHud::Start() {
    hitsSeen = Qk_Globals::targetHits.count;  // hits of an earlier run are no news
    skin_.label.textColor = kText;
}

void SniperHud::Update() {
    // Hits are noticed even without an active rifle, so a bullet still in flight when the rifle is
    // put away is counted. The range then keeps its last value, which OnGUI does not show.
    NoticeHits();
    if (Gun* rifle = Rifle()) {
        MeasureRange(*rifle);
    }
}

Gun* SniperHud::Rifle() const {
    const GunHanddle* holder = GetComponent<GunHanddle>();
    Gun* rifle = holder ? holder->CurrentGun.get() : nullptr;
    // A missing holder, an empty holder and an inactive rifle all come back as null, so callers
    // need a single test.
    return rifle && rifle->Active ? rifle : nullptr;
}

// Along the view camera's forward, the nearest thing that is not the post itself.
void SniperHud::MeasureRange(const Gun& rifle) {
    // Cleared first, so a missing camera or an empty ray leaves 0, which the range row shows as
    // dashes.
    range = 0;
    if (!rifle.NormalCamera) {
        return;
    }
    const Transform& view = *rifle.NormalCamera->transform();
    const Transform* post = transform()->root();
    for (const RaycastHit& hit : Physics::RaycastAll(view.position(), view.forward(), RangeReach)) {
        // Keeps the nearest hit without relying on the order of the list: distances 300, 120, 450
        // set the range to 300, then 120, and skip the last. Range 0 means nothing has been kept
        // yet.
        if (hit.transform->root() == post || (range > 0 && hit.distance >= range)) {
            continue;
        }
        range = hit.distance;
    }
}

// Real time, so the mark shows as long in slow motion; it waits while the kill cam has the
// view, and shows once the player sees the scope again.
void SniperHud::NoticeHits() {
    const TargetHits& hits = Qk_Globals::targetHits;
    // Several hits between two frames give one mark, worded for the last of them. A new hit during
    // a running mark restarts the full time, and a civilian's head reads as a civilian hit.
    if (hits.count != hitsSeen) {
        hitsSeen = hits.count;
        hitMarkerLeft = HitMarkerSeconds;
        hitCivilian = hits.civilian;
        hitText = hits.civilian ? "CIVILIAN HIT" : hits.head ? "HEAD SHOT" : "HIT";
    }
    if (!Qk_ActionCamera::HoldsTheView()) {
        hitMarkerLeft = std::max(0.0f, hitMarkerLeft - Time::unscaledDeltaTime());
    }
}

void SniperHud::WriteWindText(std::string& text, Vector3 wind, Vector3 right, Vector3 forward) {
    // Wind (3, 0, 1) seen along +z with +x to the right gives 3 across and 1 along: a right arrow
    // and 3.2 m/s. The part of the wind along the view's up axis is left out of the strength.
    const float across = Vector3::Dot(wind, right);
    const float along = Vector3::Dot(wind, forward);
    const float strength = std::sqrt(across * across + along * along);
    // Below this the one-decimal format would print 0.0 beside an arrow.
    if (strength < kCalmWind) {
        text.assign("WIND  calm");
        return;
    }
    // The larger component picks the arrow, and a tie goes to the sideways one. The arrow points
    // where the wind blows to.
    const char* arrow = std::abs(across) >= std::abs(along) ? (across > 0 ? "\u2192" : "\u2190")
                                                            : (along > 0 ? "\u2191" : "\u2193");
    text.assign("WIND  ").append(arrow).append(Format(" %.1f m/s", strength));
}

std::string SniperHud::AmmoText(const Gun& gun) {
    const std::string pack = gun.InfinityAmmo ? "\u221E" : std::to_string(gun.AmmoPack);
    // With AmmoIn 1, Clip 4 and AmmoPack 20 this reads "AMMO  5 / 20".
    return "AMMO  " + std::to_string(gun.AmmoIn + gun.Clip) + " / " + pack;
}

void SniperHud::OnGUI() {
    Gun* rifle = Rifle();
    if (!rifle || Time::timeScale() == 0 || !game::RunFlags::isgamestart ||
        Qk_ActionCamera::HoldsTheView()) {
        return;
    }
    // A screen 1080 high gives 1.5, so a 40 high row takes 60 pixels.
    const float scale = static_cast<float>(Screen::height()) / kReferenceHeight;
    GUI::SetSkin(&skin_);
    GUI::SetDepth(kAboveTheScope);
    DrawZoomFactor(*rifle, scale);
    DrawReadouts(*rifle, scale);
    DrawHitMarker(scale);
}

// Over the slider, as wide as it.
void SniperHud::DrawZoomFactor(const Gun& rifle, float scale) {
    const Rect slider = rifle.SliderRect();
    // The slider's rectangle is used as it comes, so only the label's own height and gap are
    // scaled; at scale 1.5 the label starts 66 pixels above the slider.
    const Rect place(slider.x, slider.y - (kZoomLabelHeight + kRowGap) * scale, slider.width,
                     kZoomLabelHeight * scale);
    GUI::SetColor(kBacking);
    GUI::DrawTexture(place, Texture2D::White().get());
    GUI::SetColor(Color::white());
    // A copy, so the size and alignment set here do not reach the other labels drawn from the
    // shared skin.
    GUIStyle style = skin_.label;
    style.fontSize = static_cast<int>(kZoomFontSize * scale);
    style.alignment = TextAnchor::MiddleCenter;
    GUI::Label(place, Format("x%.1f", rifle.ZoomFactor()), style);
}

// A column at the top right: rounds, wind, range.
void SniperHud::DrawReadouts(const Gun& rifle, float scale) {
    std::string* rows = rows_;
    rows[0] = rifle.Status().reloading ? "RELOADING" : AmmoText(rifle);
    // Without a view camera the wind is taken relative to the post's own axes; without an
    // environment it is zero and reads calm.
    const Transform& view = rifle.NormalCamera ? *rifle.NormalCamera->transform() : *transform();
    const Vector3 wind = Qk_Globals::Environment ? Qk_Globals::Environment->WindSpeed : Vector3();
    WriteWindText(rows[1], wind, view.right(), view.forward());
    rows[2] = range > 0 ? Format("RANGE  %.0f m", range) : "RANGE  --";
    GUIStyle style = skin_.label;
    style.fontSize = static_cast<int>(kFontSize * scale);
    style.alignment = TextAnchor::MiddleLeft;
    const float width = kColumnWidth * scale;
    // Anchored to the right edge: at 1920 by 1080 the width is 375 and the margin 24, so the
    // column starts at 1521.
    const float left = static_cast<float>(Screen::width()) - width - kColumnRight * scale;
    for (int i = 0; i < 3; ++i) {
        const Rect row(left, (kColumnTop + i * (kRowHeight + kRowGap)) * scale, width,
                       kRowHeight * scale);
        GUI::SetColor(kBacking);
        GUI::DrawTexture(row, Texture2D::White().get());
        // Back to white, so the backing's dark, see-through tint does not carry over to the text.
        GUI::SetColor(Color::white());
        GUI::Label(Rect(row.x + 12 * scale, row.y, row.width - 12 * scale, row.height), rows[i],
                   style);
    }
}

// Four ticks round the reticle and a word under it.
void SniperHud::DrawHitMarker(float scale) {
    if (hitMarkerLeft <= 0) {
        return;
    }
    const Color color = hitCivilian ? kCivilianHit : kTargetHit;
    const float cx = Screen::width() * 0.5f, cy = Screen::height() * 0.5f;
    const float spread = kMarkSpread * scale, tick = kMarkTick * scale;
    GUI::SetColor(color);
    for (const float dx : {-1.0f, 1.0f}) {
        for (const float dy : {-1.0f, 1.0f}) {
            for (int i = 0; i < 3; ++i) {  // a short diagonal stroke of three squares
                // At scale 1 the squares sit 22, 27.6 and 33.2 from the centre on both axes. Each
                // is 7 wide and the step is 5.6, so they overlap into an unbroken stroke.
                const float reach = spread + i * tick * 0.8f;
                GUI::DrawTexture(
                    Rect(cx + dx * reach - tick / 2, cy + dy * reach - tick / 2, tick, tick),
                    Texture2D::White().get());
            }
        }
    }
    GUI::SetColor(Color::white());
    GUIStyle style = skin_.label;
    style.fontSize = static_cast<int>(kMarkFontSize * scale);
    style.alignment = TextAnchor::MiddleCenter;
    style.textColor = color;
    style.shadowColor = Color::black();
    // Centred on the reticle; at scale 1 its top is 57.2 below the centre, clear of the lowest
    // squares, which end at 36.7.
    GUI::Label(Rect(cx - 150 * scale, cy + spread * 2.6f, 300 * scale, 36 * scale), hitText, style);
}
