#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/gui/GUIStyle.h"

namespace engine {
class AudioSource;
}

// The slow-motion key of the infantry levels: Q slows game time, shortens the physics step
// and lowers the pitch of every sound source present, and Q again brings all back; a corner
// box shows whether it is on. Ignored while the game is paused.
class SlowMotionEffect : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Update() override;
    void OnGUI() override;

    // Designer fields
    engine::GUISkin guiSkin;  // skin of the state box
    float slowTimeTo = 0.5f;  // time scale and sound pitch while slowed, > 0

    // Runtime state
    bool slowMotion = false;                               // slow motion is on
    std::vector<engine::Ref<engine::AudioSource>> audios;  // sources found at the last toggle

private:
    void Toggle();
};
