/*
 * Plays one randomly picked clip, then resets the pitch every frame so that a sound already
 * playing bends with slow motion.
 */
#include "sniper/Qk_SoundOnHit.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {
constexpr float kMinPitch = 0.5f;  // slow motion deepens hit sounds, down to an octave
}

void Qk_SoundOnHit::Fields(FieldVisitor& visitor) {
    FIELD(audiosource);
    FIELD(Sounds);
}

void Qk_SoundOnHit::Start() {
    if (!audiosource || Sounds.empty()) {
        return;
    }
    FollowTimeScale();
    audiosource->PlayOneShot(Sounds[Random::Range(0, static_cast<int>(Sounds.size()))]);
}

void Qk_SoundOnHit::Update() {
    FollowTimeScale();
}

void Qk_SoundOnHit::FollowTimeScale() {
    if (audiosource) {
        // Time scale 0.8 gives pitch 0.8, while 0.2 and a full stop both give 0.5.
        audiosource->pitch = std::max(Time::timeScale(), kMinPitch);
    }
}
