/*
 * Chooses the sound device and drives playback once per frame. Open settles on the silent device
 * for a headless run or when OpenAL does not open, so sources work the same way in each case.
 * Render advances them before it closes the device's frame.
 */
#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/OpenAlAudio.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    current_ = this;
}

AudioSystem::~AudioSystem() {
    // A system created later may have become the current one, and destroying this one must not
    // clear that pointer.
    if (current_ == this) {
        current_ = nullptr;
    }
}

std::unique_ptr<AudioSystem> AudioSystem::Open(bool headless) {
    if (headless) {
        Log::Info("audio: headless run, sound is silent");
        return std::make_unique<AudioSystem>(MakeNullAudioBackend());
    }
    std::string error;
    std::unique_ptr<AudioBackend> device = OpenOpenAlBackend(error);
    if (!device) {
        Log::Warning("audio: no sound device opened (", error, "); the game plays on silent");
        return std::make_unique<AudioSystem>(MakeNullAudioBackend());
    }
    return std::make_unique<AudioSystem>(std::move(device));
}

void AudioSystem::Render(Scene& /*scene*/) {
    AudioSource::AdvanceAll(Time::unscaledDeltaTime());
    backend_->EndFrame();
}

}  // namespace engine
