/*
 * Turns the ad service's state into GUI drawing, once per pass. The layout pass only hands new
 * touches to the service as taps; other passes refresh the looks and then draw the shown banners
 * and, last, the open card. Positions are worked out afresh from the screen size at each draw,
 * while styles and pictures are kept between frames and remade by UpdateLooks, which must
 * therefore run before any drawing. What is visible is decided by the service alone.
 */
#include "platform/AdDrawing.h"

#include <cmath>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GUI.h"

namespace platform {
namespace {

using engine::Color;
using engine::GUI;
using engine::Rect;

// Everything is scaled by height alone: on a screen 1080 high the scale is 1.5, so the margin
// becomes 12 and a small banner 480 x 75.
constexpr float kReferenceHeight = 720;  // the sizes below are for a screen 720 high
constexpr float kMargin = 8;
constexpr float kSmallWidth = 320, kSmallHeight = 50;   // the usual phone banner
constexpr float kLargeWidth = 300, kLargeHeight = 250;  // the medium rectangle
// Only the displayed number depends on this copy. The closing itself uses the constant of the same
// name in AdService.cpp, so the two must change together.
constexpr double kCardSeconds = 3.0;  // the service closes the card after this; for the countdown

// The house promotions: a heading, a line, and which rifle's picture goes with it.
struct Promotion {
    const char* title;
    const char* line;
    bool barret;
};
constexpr Promotion kPromotions[] = {
    {"NEW MISSIONS", "Clear a level, open the next", true},
    {"THE BLAST IS HERE", "Fast follow-up shots", false},
    {"UPGRADE YOUR SCOPE", "More zoom, more range", true},
    {"BEAT THE CLOCK", "Timed levels await", false},
};

float Scale() {
    return engine::Screen::height() / kReferenceHeight;
}

std::string CountdownText(double secondsLeft) {
    // Rounded up, so 2.1 s left reads 3 and 0 appears only once the time is up. The clamp keeps a
    // late frame from showing a negative number.
    const int whole = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    return "Tap to continue  \u00b7  closes in " + std::to_string(whole);
}

engine::GUIStyle TextStyle(int fontSize, Color color, engine::TextAnchor alignment) {
    engine::GUIStyle style;
    style.fontSize = fontSize;
    style.textColor = color;
    style.shadowColor = Color(0, 0, 0, 0.6f);
    style.alignment = alignment;
    return style;
}

engine::AssetRef<engine::Texture2D> Picture(std::string_view path) {
    engine::AssetRef<engine::Texture2D> picture;
    std::string error;
    // A failed lookup is only logged; the caller still gets the reference and drawing goes on.
    if (!picture.SetPath(path, error)) {
        engine::Log::Warning("AdDrawing: picture ", path, ": ", error);
    }
    return picture;
}

}  // namespace

AdDrawing::AdDrawing(AdService& service) : service_(service) {}

void AdDrawing::SceneLoaded(engine::Scene& /*scene*/) {
    service_.SceneLoaded();
}

void AdDrawing::BeginGuiPass(engine::GuiPass pass) {
    if (!service_.drawingEnabled()) {
        return;
    }
    if (pass == engine::GuiPass::Layout) {
        // The open card has taken the pointer, so its touches are looked for among the taken ones.
        // The card's state is asked again for each touch because the first tap closes it, and a
        // second finger landing in the same frame must not count as another tap.
        for (const engine::Touch& touch : engine::Input::takenTouches()) {
            if (touch.phase == engine::TouchPhase::Began && service_.IsCardShowing()) {
                service_.TapCard();
            }
        }
        return;
    }
    // Must come before the draw calls, which use the styles and pictures it fills in.
    UpdateLooks();
    GUI::SetDepth(kDepth);
    for (int slot = 0; slot < kBannerSlotCount; ++slot) {
        if (service_.IsBannerShown(static_cast<BannerSlot>(slot))) {
            DrawBanner(static_cast<BannerSlot>(slot));
        }
    }
    // Drawn after the banners because both share one depth and the card has to cover them.
    if (service_.IsCardShowing()) {
        DrawCard();
    }
}

// Right and bottom slots are measured back from the far edge. At 1280 x 720 the scale is 1, so
// TopRight starts at x = 1280 - 8 - 320 = 952, and BottomRightLarge at x = 972, y = 720 - 8 - 250
// = 462.
Rect AdDrawing::SlotRect(BannerSlot slot) {
    const float s = Scale();
    const float width = engine::Screen::width(), height = engine::Screen::height();
    const float m = kMargin * s;
    switch (slot) {
        case BannerSlot::TopLeft:
            return {m, m, kSmallWidth * s, kSmallHeight * s};
        case BannerSlot::TopRight:
            return {width - m - kSmallWidth * s, m, kSmallWidth * s, kSmallHeight * s};
        case BannerSlot::TopRightLarge:
            return {width - m - kLargeWidth * s, m, kLargeWidth * s, kLargeHeight * s};
        case BannerSlot::BottomRightLarge:
            return {width - m - kLargeWidth * s, height - m - kLargeHeight * s, kLargeWidth * s,
                    kLargeHeight * s};
    }
    // Reached only by a value outside the enum, which gets an empty rectangle.
    return {};
}

Rect AdDrawing::CardPanelRect() {
    const float s = Scale();
    // On narrow screens the panel shrinks to leave a margin at both sides: 600 x 720 gives 584
    // instead of 760. The height needs no such limit, as 440 of 720 fits at every scale.
    const float width = std::min(760 * s, engine::Screen::width() - 2 * kMargin * s);
    const float height = 440 * s;
    return {(engine::Screen::width() - width) * 0.5f, (engine::Screen::height() - height) * 0.5f,
            width, height};
}

// A small banner: picture at the left, heading and line beside it. A large one: the picture
// across the top, heading and line under it.
void AdDrawing::DrawBanner(BannerSlot slot) {
    // Each slot has its fixed promotion, by enum order. The remainder keeps the index in range
    // should there be more slots than promotions.
    const Promotion& promotion = kPromotions[static_cast<int>(slot) % std::size(kPromotions)];
    const Rect rect = SlotRect(slot);
    const float s = Scale();
    GUI::Box(rect, "", banner_);
    const engine::Texture2D* picture = promotion.barret ? barret_.get() : blast_.get();
    const bool large = slot == BannerSlot::TopRightLarge || slot == BannerSlot::BottomRightLarge;
    if (large) {
        // 192 / 512 = 0.375. At scale 1 the picture takes y 20 to 132.5 of the banner, the heading
        // starts at 142.5 and the line ends at 206.5, inside the 250 available.
        const float pictureHeight = rect.width * 0.375f;  // the pictures are 512 x 192
        GUI::DrawTexture({rect.x + 6 * s, rect.y + 20 * s, rect.width - 12 * s, pictureHeight},
                         picture);
        const float textTop = rect.y + 30 * s + pictureHeight;
        GUI::Label({rect.x, textTop, rect.width, 34 * s}, promotion.title, title_);
        GUI::Label({rect.x, textTop + 40 * s, rect.width, 24 * s}, promotion.line, note_);
        return;
    }
    // At scale 1 the picture is 110 wide and the text starts at 120 with a width of 320 - 110 - 14
    // = 196, which leaves 4 free at the right. The text's height of 40 is split 22 to 18 between
    // heading and line.
    const float pictureWidth = rect.height * 2.2f;
    GUI::DrawTexture({rect.x + 4 * s, rect.y + 4 * s, pictureWidth, rect.height - 8 * s}, picture);
    const Rect text{rect.x + pictureWidth + 10 * s, rect.y + 5 * s,
                    rect.width - pictureWidth - 14 * s, rect.height - 10 * s};
    GUI::Label({text.x, text.y, text.width, text.height * 0.55f}, promotion.title, heading_);
    GUI::Label({text.x, text.y + text.height * 0.55f, text.width, text.height * 0.45f},
               promotion.line, line_);
}

// The full-screen card: the screen dimmed, both rifles on a panel, and how to close it.
void AdDrawing::DrawCard() {
    const float s = Scale();
    // The shade goes first, so that it dims what lies behind but not the panel and texts drawn
    // after it.
    GUI::Box({0, 0, static_cast<float>(engine::Screen::width()),
              static_cast<float>(engine::Screen::height())},
             "", shade_);
    const Rect panel = CardPanelRect();
    GUI::Box(panel, "", panel_);
    GUI::Label({panel.x, panel.y + 24 * s, panel.width, 50 * s}, "LONGSHOT", headline_);
    GUI::Label({panel.x, panel.y + 78 * s, panel.width, 30 * s},
               "Two rifles. One shot. Choose yours in the armoury.", note_);
    // The 60 is three gaps of 20: left, middle and right. A panel 760 wide gives pictures of 350,
    // the first at 20 and the second at 390, ending at 740.
    const float pictureWidth = (panel.width - 60 * s) * 0.5f;
    const float pictureHeight = pictureWidth * 0.375f;
    const float pictureTop = panel.y + 130 * s;
    GUI::DrawTexture({panel.x + 20 * s, pictureTop, pictureWidth, pictureHeight}, barret_.get());
    GUI::DrawTexture({panel.x + 40 * s + pictureWidth, pictureTop, pictureWidth, pictureHeight},
                     blast_.get());
    GUI::Label({panel.x + 20 * s, pictureTop + pictureHeight + 8 * s, pictureWidth, 30 * s},
               "BARRET", title_);
    GUI::Label(
        {panel.x + 40 * s + pictureWidth, pictureTop + pictureHeight + 8 * s, pictureWidth, 30 * s},
        "BLAST", title_);
    GUI::Label({panel.x, pictureTop + pictureHeight + 56 * s, panel.width, 30 * s},
               "Earn score on every mission, spend it on upgrades.", note_);
    // Right only while the app feeds Tick from this same clock, since cardShownSince is a Tick
    // time. A card opened at 10.0 and drawn at 11.2 has 1.8 s left and reads 2.
    const double left =
        kCardSeconds - (engine::Time::realtimeSinceStartup() - service_.cardShownSince());
    GUI::Label({panel.x, panel.yMax() - 50 * s, panel.width, 30 * s}, CountdownText(left), note_);
}

// Text sizes follow the screen's height; rebuilt only when it changes. The pictures are looked
// up once, by the paths the app registers them under.
void AdDrawing::UpdateLooks() {
    // A change of width alone keeps the styles, as none of them depends on it.
    const int height = engine::Screen::height();
    if (height == looksHeight_) {
        return;
    }
    // Zero marks the first call. Later height changes remake the styles from these same
    // references, so a picture that failed to load is not looked up again.
    if (looksHeight_ == 0) {
        bannerPicture_ = Picture("textures/banner");
        panelPicture_ = Picture("textures/ui_panel");
        barret_ = Picture("textures/rifle_barret");
        blast_ = Picture("textures/rifle_blast");
    }
    looksHeight_ = height;
    const float s = Scale();
    // At least one pixel, so that a very small screen cannot round a font size down to 0. At 480
    // high, 11 becomes 7.
    const auto size = [s](float pixels) { return std::max(1, static_cast<int>(pixels * s)); };
    const Color gold{1, 0.72f, 0.25f, 1};
    const Color light{0.92f, 0.94f, 0.96f, 1};
    banner_ = engine::GUIStyle{};
    banner_.background = bannerPicture_;
    // Unlike the font sizes, the border is not scaled with the screen.
    banner_.border = {12, 12, 12, 12};
    heading_ = TextStyle(size(14), gold, engine::TextAnchor::MiddleLeft);
    line_ = TextStyle(size(11), light, engine::TextAnchor::MiddleLeft);
    title_ = TextStyle(size(20), gold, engine::TextAnchor::MiddleCenter);
    headline_ = TextStyle(size(40), gold, engine::TextAnchor::MiddleCenter);
    note_ = TextStyle(size(17), light, engine::TextAnchor::MiddleCenter);
    panel_ = engine::GUIStyle{};
    panel_.background = panelPicture_;
    panel_.border = {12, 12, 12, 12};
    shade_ = engine::GUIStyle{};
    // A plain white texture coloured black at 0.8 opacity, so a fifth of the scene still shows
    // through.
    shade_.background = engine::AssetRef<engine::Texture2D>("", engine::Texture2D::White());
    shade_.backgroundColor = Color(0, 0, 0, 0.8f);
}

}  // namespace platform
