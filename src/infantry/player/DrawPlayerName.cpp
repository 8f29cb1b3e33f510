#include "infantry/player/DrawPlayerName.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "game/Pause.h"

using namespace engine;

namespace {

constexpr Color kTint{0.1f, 0.9f, 0.5f, 1};
constexpr int kDepth = 2;
constexpr float kWidth = 200;      // px
constexpr float kHeight = 30;      // px
constexpr float kDrop = 5;         // px below the point
constexpr float kRisePerUnit = 3;  // px the label rises per unit of distance
constexpr float kMaxRise = 50;     // px

}  // namespace

void DrawPlayerName::Fields(FieldVisitor& visitor) {
    FIELD(guiSKin);
    FIELD(positionDisplay);
    STATE(playerName);
    STATE(hpStyle);
}

void DrawPlayerName::Awake() {
    if (!positionDisplay) {
        positionDisplay.Reset(transform());
    }
    hpStyle.font = guiSKin.font;
    hpStyle.fontSize = guiSKin.label.fontSize;
    hpStyle.textColor = Color::white();
    hpStyle.alignment = TextAnchor::MiddleCenter;
}

void DrawPlayerName::Update() {
    playerName = gameObject()->name;
}

// The label belongs to the world view: the menu's panels cover it while the game is paused.
void DrawPlayerName::OnGUI() {
    GUI::SetSkin(&guiSKin);
    GUI::SetDepth(kDepth);
    GUI::SetColor(kTint);
    Camera* view = Camera::main();
    if (!view || !positionDisplay || game::GamePaused()) {
        return;
    }
    const Vector3 point = view->WorldToScreenPoint(positionDisplay->position());
    if (point.z <= 0) {
        return;
    }
    const float top =
        Screen::height() - point.y - kDrop - std::min(point.z * kRisePerUnit, kMaxRise);
    GUI::Label(Rect(point.x - kWidth / 2, top, kWidth, kHeight), playerName, hpStyle);
}
