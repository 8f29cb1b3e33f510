#pragma once

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Light;
}  // namespace engine

// The soldier's torch: the G key switches flashLight on and off with a click from the
// AudioSource on this object. It sits on the camera holder beside a spot Light.
class Flashlight final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;

    // Designer fields
    bool turnOn = false;                             // the light is on
    engine::Ref<engine::Light> flashLight;           // the light switched
    engine::AssetRef<engine::AudioClip> OnOffAudio;  // the switch's click

private:
    void ShowLight(const char* operation);

    engine::MissingReference missing_{"Flashlight"};
};
