#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

// The short-lived sound of a bullet hit: plays one of its sounds at its start, at a pitch that
// follows the time scale (never below 0.5).
class Qk_SoundOnHit : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;

    // Designer fields
    engine::Ref<engine::AudioSource> audiosource;
    std::vector<engine::AssetRef<engine::AudioClip>> Sounds;

private:
    void FollowTimeScale();
};
