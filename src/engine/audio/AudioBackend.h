#pragma once

#include <cstdint>
#include <memory>

#include "engine/Vector3.h"

namespace engine {

class AudioClip;

using VoiceId = uint32_t;  // 0 is no voice

// How one playing sound is heard now.
struct VoiceSettings {
    float gain = 1;   // 0..1
    float pitch = 1;  // playback rate, > 0
    bool loop = false;
    // Where it is heard from, in the listener's frame (x right, y up, z forward, metres); zero
    // is at the listener, as for flat (2D) sounds.
    Vector3 position;
    float minDistance = 1;    // metres: full gain within
    float maxDistance = 500;  // metres: no further fading beyond
};

// The sound device behind the audio system. The engine keeps all playback state itself (what
// plays, how far it is, when it ends) and tells the device only what to mix, so every device,
// the silent one included, shows the game the same state. Called on the game thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "OpenAL Soft", "null", ... for log lines.
    virtual const char* name() const = 0;
    // Starts mixing the clip `offset` seconds in; 0 when the device cannot.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float offset,
                          const VoiceSettings& settings) = 0;
    virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Once per frame, after the changes of that frame.
    virtual void EndFrame() {}
    // Holds every voice where it is (the window lost focus), or lets the held ones go on.
    virtual void SetPaused(bool /*paused*/) {}
};

// The silent device: accepts every voice and mixes nothing.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

}  // namespace engine
