#include "app/content/ShowcaseHud.h"

#include <cstdio>

#include "engine/Screen.h"
#include "engine/gui/GUI.h"
#include "platform/AdDrawing.h"
#include "platform/AdService.h"

namespace app {

void ShowcaseHud::Fields(engine::FieldVisitor& visitor) {
    FIELD(title);
    FIELD(hint);
    FIELD(zoom);
}

void ShowcaseHud::OnGUI() {
    using engine::GUI;
    using engine::Rect;
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());

    // The title panel sits under the house banner while one shows in the same corner.
    const platform::AdService& ads = platform::AdService::Instance();
    const bool banner = ads.drawingEnabled() && ads.IsBannerShown(platform::BannerSlot::TopLeft);
    const float top =
        banner ? platform::AdDrawing::SlotRect(platform::BannerSlot::TopLeft).yMax() + 12 : 20;
    GUI::Box(Rect(20, top, 420, 96), "");
    engine::GUIStyle titleStyle = GUI::skin()->label;
    titleStyle.fontSize = 40;
    titleStyle.textColor = {1, 0.86f, 0.45f};
    GUI::Label(Rect(36, top + 6, 330, 50), title, titleStyle);
    GUI::Label(Rect(38, top + 60, 400, 24), hint);

    // The zoom slider: 1x at the top, 10x at the bottom, as on the rifle's scope; it ends
    // above the on-screen fire button.
    const Rect slider(width - 70, height * 0.22f, 30, height * 0.4f);
    zoom = GUI::VerticalSlider(slider, zoom, 1, 10);
    char label[32];
    std::snprintf(label, sizeof label, "x%.1f", zoom);
    GUI::Label(Rect(width - 90, slider.y - 30, 80, 24), label);

    // A plain cross at the centre of the view.
    GUI::Box(Rect(width * 0.5f - 12, height * 0.5f - 1, 24, 2), "");
    GUI::Box(Rect(width * 0.5f - 1, height * 0.5f - 12, 2, 24), "");
}

}  // namespace app
