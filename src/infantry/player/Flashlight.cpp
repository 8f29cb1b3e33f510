/*
 * Switches a light on and off from the flashlight action and plays a click with each switch. Start
 * and Update both go through ShowLight, which copies turnOn to the light, so the flag is changed
 * first and the light follows it.
 */
#include "infantry/player/Flashlight.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/audio/AudioSource.h"
#include "game/ActionInput.h"

using namespace engine;

namespace {

constexpr const char* kStart = "Start";
constexpr const char* kUpdate = "Update";

}  // namespace

void Flashlight::Fields(FieldVisitor& visitor) {
    FIELD(turnOn);
    FIELD(flashLight);
    FIELD(OnOffAudio);
}

// Applies the stored turnOn before any press, so the light's own enabled setting does not decide
// how it begins.
void Flashlight::Start() {
    ShowLight(kStart);
}

void Flashlight::Update() {
    if (!game::ActionDown(game::Action::Flashlight)) {
        return;
    }
    turnOn = !turnOn;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        missing_.Report(*this, kUpdate, "the sound source on its own object");
        return;
    }
    source->clip = OnOffAudio;
    source->Play();
    ShowLight(kUpdate);
}

void Flashlight::ShowLight(const char* operation) {
    if (Light* light = missing_.Require(*this, flashLight, operation, "flashLight")) {
        light->SetEnabled(turnOn);
    }
}
