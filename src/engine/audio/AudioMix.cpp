/*
 * Clamps three shared volumes to 0..1 and multiplies master by the group's own: 0.5 and 0.4 give
 * 0.2.
 */
#include "engine/audio/AudioMix.h"

#include "engine/Math.h"

namespace engine {

void AudioMix::SetVolumes(float master, float music, float effects) {
    master_ = Math::Clamp01(master);
    music_ = Math::Clamp01(music);
    effects_ = Math::Clamp01(effects);
}

float AudioMix::Gain(AudioGroup group) {
    return master_ * (group == AudioGroup::Music ? music_ : effects_);
}

}  // namespace engine
