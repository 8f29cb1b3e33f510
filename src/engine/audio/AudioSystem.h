#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

// The game's sound: the device behind every AudioSource. After LateUpdate of each frame it
// moves the sounds on and tells the device where they are heard from. The app makes one and
// adds it to its engine; sources use the one that exists (without one they keep their state
// and stay silent).
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // OpenAL Soft on the default device; the silent device when headless or when no device
    // opens, which is logged once and is no error: the game plays on without sound.
    static std::unique_ptr<AudioSystem> Open(bool headless);
    // The system of this process; null when none exists.
    static AudioSystem* Current() { return current_; }

    AudioBackend& backend() { return *backend_; }

    void Render(Scene& scene) override;

private:
    static inline AudioSystem* current_ = nullptr;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
