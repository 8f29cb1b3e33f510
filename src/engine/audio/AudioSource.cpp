/*
 * Keeps the playback state of each source's clip and one-shots, and mirrors it to the audio device
 * when there is one. Play and PlayOneShot create a Voice, which Begin starts on the device;
 * AdvanceAll then moves the voices of the enabled sources on, drops those that have ended and
 * sends new settings for the rest. Because time is counted here, a voice runs its course even if
 * the device never started it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/EnabledList.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

// Sources enabled on active objects, in the order they were switched on.
EnabledList<AudioSource> liveSources;

// Null while there is no audio system; callers then skip the device and only keep their own state.
AudioBackend* Device() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->backend() : nullptr;
}

// The device refuses a pitch of 0; this is far below anything audible.
constexpr float kLowestPitch = 0.01f;

}  // namespace

AudioSource::~AudioSource() {
    liveSources.Leave(this);
}

void AudioSource::Fields(FieldVisitor& visitor) {
    FIELD(clip);
    FIELD(volume);
    FIELD(pitch);
    FIELD(loop);
    FIELD(playOnAwake);
    FIELD(spatialBlend);
    FIELD(minDistance);
    FIELD(maxDistance);
    FIELD(group);
}

void AudioSource::OnEnable() {
    liveSources.Join(this);
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    liveSources.Leave(this);
}

VoiceSettings AudioSource::SettingsOf(const Voice& voice) const {
    VoiceSettings settings;
    // The source's part is clamped before the mix applies, so volume 1 with scale 2 counts as 1
    // and cannot exceed the player's setting.
    settings.gain = Math::Clamp01(volume * voice.volumeScale) * AudioMix::Gain(group);
    settings.pitch = std::max(pitch, kLowestPitch);
    settings.loop = voice.isClip && loop;
    settings.minDistance = minDistance;
    settings.maxDistance = maxDistance;
    Vector3 earPosition;
    Quaternion earRotation;
    if (const AudioListener* listener = AudioListener::active()) {
        earPosition = listener->transform()->position();
        earRotation = listener->transform()->rotation();
    }
    // Undoing the ear's rotation turns the world offset into the listener's frame. The blend then
    // shrinks it: 0 puts the sound at the listener, 0.5 at half the distance.
    settings.position = Quaternion::Inverse(earRotation) * (transform()->position() - earPosition) *
                        Math::Clamp01(spatialBlend);
    return settings;
}

void AudioSource::Begin(Voice& voice) {
    if (AudioBackend* device = Device()) {
        voice.id = device->Start(voice.sound, voice.time, SettingsOf(voice));
    }
}

void AudioSource::End(Voice& voice) {
    AudioBackend* device = Device();
    if (device && voice.id != 0) {
        device->Stop(voice.id);
    }
    // Cleared so that the same id is not stopped twice.
    voice.id = 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) {
        return;
    }
    // The old voice must end before it is overwritten, since its id is the only handle for
    // stopping it on the device.
    if (main_) {
        End(*main_);
    }
    // The voice holds its own share of the sound, so giving `clip` another value does not touch
    // what is playing.
    main_ = Voice{clip.shared(), 0, 1, true, 0};
    Begin(*main_);
}

void AudioSource::Stop() {
    if (main_) {
        End(*main_);
        main_.reset();
    }
    for (Voice& voice : oneShots_) {
        End(voice);
    }
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale) {
    if (!isActiveAndEnabled() || !sound) {
        return;
    }
    oneShots_.push_back(Voice{sound, 0, volumeScale, false, 0});
    Begin(oneShots_.back());
}

bool AudioSource::Advance(Voice& voice, float seconds) {
    // A pitch of 0 or below leaves the time standing still, so the voice does not reach its end.
    voice.time += seconds * std::max(pitch, 0.0f);
    const float length = voice.sound->length();
    if (voice.time < length) {
        return true;
    }
    // An empty clip ends even when looping, which keeps a zero length out of Repeat. A looping 2
    // second clip at 2.3 goes on from 0.3.
    if (voice.isClip && loop && length > 0) {
        voice.time = Math::Repeat(voice.time, length);
        return true;
    }
    End(voice);
    return false;
}

void AudioSource::AdvanceAndSync(float seconds) {
    if (main_ && !Advance(*main_, seconds)) {
        main_.reset();
    }
    std::erase_if(oneShots_, [&](Voice& voice) { return !Advance(voice, seconds); });
    // Looked up only after time has moved on, so voices also end when there is no device.
    AudioBackend* device = Device();
    if (!device) {
        return;
    }
    if (main_ && main_->id != 0) {
        device->Change(main_->id, SettingsOf(*main_));
    }
    for (const Voice& voice : oneShots_) {
        if (voice.id != 0) {
            device->Change(voice.id, SettingsOf(voice));
        }
    }
}

void AudioSource::AdvanceAll(float seconds) {
    for (AudioSource* source : liveSources.items()) {
        source->AdvanceAndSync(seconds);
    }
}

}  // namespace engine
