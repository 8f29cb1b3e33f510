#include "app/content/ShowcaseHud.h"

#include <cstdio>

#include "engine/Screen.h"
#include "engine/gui/GUI.h"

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

    GUI::Box(Rect(20, 20, 420, 96), "");
    engine::GUIStyle titleStyle = GUI::skin()->label;
    titleStyle.fontSize = 40;
    titleStyle.textColor = {1, 0.86f, 0.45f};
    GUI::Label(Rect(36, 26, 330, 50), title, titleStyle);
    GUI::Label(Rect(38, 80, 400, 24), hint);

    // The zoom slider: 1x at the top, 10x at the bottom, as on the rifle's scope.
    const Rect slider(width - 70, height * 0.25f, 30, height * 0.5f);
    zoom = GUI::VerticalSlider(slider, zoom, 1, 10);
    char label[32];
    std::snprintf(label, sizeof label, "x%.1f", zoom);
    GUI::Label(Rect(width - 90, height * 0.25f - 30, 80, 24), label);

    // A plain cross at the centre of the view.
    GUI::Box(Rect(width * 0.5f - 12, height * 0.5f - 1, 24, 2), "");
    GUI::Box(Rect(width * 0.5f - 1, height * 0.5f - 12, 2, 24), "");
}

}  // namespace app
