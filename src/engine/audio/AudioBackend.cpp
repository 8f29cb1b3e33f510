/*
 * Supplies a silent device: Start hands out a new voice id, and changing or stopping a voice does
 * nothing.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>&, float, const VoiceSettings&) override {
        // Incrementing first makes the first id 1, as 0 would mean that no voice started.
        return ++lastVoice_;
    }
    void Change(VoiceId, const VoiceSettings&) override {}
    void Stop(VoiceId) override {}

private:
    VoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
