#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/gui/GUIStyle.h"

namespace engine {
class Transform;
}  // namespace engine

// Draws its object's name as a green label over a point in the world (positionDisplay, else
// its own place), rising with distance by at most 50 pixels; nothing for points behind the
// view, and none while the game is paused. The course puts one on each station's sign post.
class DrawPlayerName final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // Designer fields
    engine::GUISkin guiSKin;                         // skin of the label; its label size counts
    engine::Ref<engine::Transform> positionDisplay;  // where the label hangs; unset: own transform

    // Runtime state
    std::string playerName;    // its object's name
    engine::GUIStyle hpStyle;  // the label's look, made from guiSKin at creation
};
