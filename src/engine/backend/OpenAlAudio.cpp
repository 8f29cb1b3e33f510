/*
 * Plays sound clips through OpenAL on the default output device. Starting a voice uploads the
 * clip's samples on first use, or reuses the buffer kept under the clip's id, and binds it to a
 * new source; later calls reach that source through the returned voice id. Voices own their clip
 * while buffers only watch it, so the end-of-frame sweep frees sample data once nothing holds the
 * clip. All AL calls act on the current context, which the opening function sets before it builds
 * the backend.
 */
#include "engine/backend/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <set>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// The game's frame is left-handed (z forward); OpenAL's is right-handed (-z forward).
void SetPosition(ALuint source, Vector3 position) {
    alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
}

class OpenAlBackend final : public AudioBackend {
public:
    // Takes ownership of both handles. The context must already be current, because the distance
    // model is set on it here.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlBackend() override {
        // Sources go first because OpenAL refuses to delete a buffer still attached to one. The
        // context is then released before it is destroyed, and the device closes last.
        for (const auto& [id, voice] : voices_) {
            alDeleteSources(1, &voice.source);
        }
        for (const auto& [id, buffer] : buffers_) {
            alDeleteBuffers(1, &buffer.name);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL Soft"; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float offset,
                  const VoiceSettings& settings) override {
        const ALuint buffer = BufferOf(clip);
        if (buffer == 0) {
            return 0;
        }
        ALuint source = 0;
        // Clears any older error, so the check below speaks only for alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            ReportOnce("the device has no voice left; a sound is dropped");
            return 0;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // positions come relative to the ears
        Apply(source, settings);
        // The offset is in seconds and needs the buffer attached above to be meaningful.
        alSourcef(source, AL_SEC_OFFSET, offset);
        alSourcePlay(source);
        // Ids begin at 1, which leaves 0 free to mean that no voice was started.
        const VoiceId id = ++lastVoice_;
        voices_[id] = Voice{source, clip};
        return id;
    }

    void Change(VoiceId id, const VoiceSettings& settings) override {
        const auto found = voices_.find(id);
        if (found != voices_.end()) {
            Apply(found->second.source, settings);
        }
    }

    // Unknown ids are ignored. A voice that ran to its end keeps its source and clip until this is
    // called; erasing it drops its hold on the clip, so EndFrame may then free the buffer.
    void Stop(VoiceId id) override {
        const auto found = voices_.find(id);
        if (found == voices_.end()) {
            return;
        }
        alSourceStop(found->second.source);
        alDeleteSources(1, &found->second.source);
        voices_.erase(found);
    }

    void SetPaused(bool paused) override {
        for (const auto& [id, voice] : voices_) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // Only playing sources are paused and only paused ones resumed, so a sound that has
            // finished is not restarted.
            if (paused && state == AL_PLAYING) {
                alSourcePause(voice.source);
            } else if (!paused && state == AL_PAUSED) {
                alSourcePlay(voice.source);
            }
        }
    }

    void EndFrame() override {
        // Data of clips nobody holds any more (no voice plays them: a voice holds its clip).
        std::erase_if(buffers_, [](const auto& entry) {
            if (!entry.second.clip.expired()) {
                return false;
            }
            alDeleteBuffers(1, &entry.second.name);
            return true;
        });
    }

private:
    struct Buffer {
        ALuint name = 0;
        std::weak_ptr<const AudioClip> clip;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
    };

    void Apply(ALuint source, const VoiceSettings& settings) {
        alSourcef(source, AL_GAIN, settings.gain);
        alSourcef(source, AL_PITCH, settings.pitch);
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        // With the clamped inverse model and the default rolloff of 1, minDistance 2 and
        // maxDistance 10 give half gain at distance 4 (2 / 4) and 0.2 from 10 outwards.
        alSourcef(source, AL_REFERENCE_DISTANCE, settings.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, settings.maxDistance);
        SetPosition(source, settings.position);
    }

    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        const auto found = buffers_.find(clip->id());
        if (found != buffers_.end()) {
            return found->second.name;
        }
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        // OpenAL plays stereo buffers without placing them in space, so position and distance
        // affect mono clips only.
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& samples = clip->samples();
        alBufferData(buffer, format, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            ReportOnce("sound '" + clip->name() + "' was refused by the device; it stays silent");
            return 0;
        }
        // Only successful uploads are stored; a refused clip is tried again at its next Start,
        // while ReportOnce keeps the log to one line.
        buffers_[clip->id()] = Buffer{buffer, clip};
        return buffer;
    }

    void ReportOnce(const std::string& message) {
        if (reported_.insert(message).second) {
            Log::Warning("audio: ", message);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<uint64_t, Buffer> buffers_;  // by clip id
    std::unordered_map<VoiceId, Voice> voices_;
    std::set<std::string> reported_;
    VoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "OpenAL found no output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure whatever was created is undone here, context before device, since no backend
    // exists yet to do it.
    if (!context || !alcMakeContextCurrent(context)) {
        error = "OpenAL could not start mixing on its device";
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
