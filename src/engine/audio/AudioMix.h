#pragma once

#include <array>

#include "engine/Fields.h"

namespace engine {

// Which of the player's volumes a sound source follows.
enum class AudioGroup { Effects, Music };
template <>
struct EnumNames<AudioGroup> {
    static constexpr std::array names{"Effects", "Music"};
};

// The player's volumes over every source: master times the source's group, each 0..1. A change
// reaches sounds already playing in the next frame.
class AudioMix {
public:
    static void SetVolumes(float master, float music, float effects);
    static float Gain(AudioGroup group);

private:
    static inline float master_ = 1;
    static inline float music_ = 1;
    static inline float effects_ = 1;
};

}  // namespace engine
