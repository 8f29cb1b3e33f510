#include "hud/SlowMotionEffect.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUI.h"
#include "game/Pause.h"

using namespace engine;

namespace {
constexpr float kSlowFixedStep = 0.005f;   // s
constexpr float kNormalFixedStep = 0.02f;  // s
constexpr float kNormalRate = 1;           // time scale and pitch
constexpr int kSlowMotionKey =
    'q';  // not in the player's bindings: no scene of the game carries the effect
constexpr Color kBoxTint{1, 1, 1, 0.8f};
constexpr float kBoxRight = 205;  // px from the right edge to the box's left
constexpr float kBoxTop = 60;     // px
constexpr float kBoxWidth = 200;  // px
constexpr float kBoxHeight = 30;  // px
}  // namespace

void SlowMotionEffect::Fields(FieldVisitor& visitor) {
    FIELD(guiSkin);
    FIELD(slowTimeTo);
    STATE(slowMotion);
    STATE(audios);
}

void SlowMotionEffect::Update() {
    if (game::GamePaused() || !Input::GetKeyDown(kSlowMotionKey)) {
        return;
    }
    Toggle();
}

void SlowMotionEffect::OnGUI() {
    GUI::SetSkin(&guiSkin);
    GUI::SetColor(kBoxTint);
    const float left = static_cast<float>(Screen::width()) - kBoxRight;
    GUI::Box(Rect(left, kBoxTop, kBoxWidth, kBoxHeight),
             std::string("Slow Mo: ") + (slowMotion ? "True" : "False"));
}

// Sources made while slow motion is on keep their own pitch until the next toggle.
void SlowMotionEffect::Toggle() {
    slowMotion = !slowMotion;
    const float rate = slowMotion ? slowTimeTo : kNormalRate;
    audios.clear();
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
        audios.emplace_back(source);
        source->pitch = rate;
    }
    Time::SetTimeScale(rate);
    Time::SetFixedDeltaTime(slowMotion ? kSlowFixedStep : kNormalFixedStep);
}
