#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"

namespace engine {

// A sound emitter on an object: its clip, and any number of one-shots over it. Playback runs
// in real time (a frozen game still sounds) at `pitch` times the normal rate; the audio system
// moves it on after LateUpdate. A source that is switched off is silent: it stops what it
// plays and ignores Play and PlayOneShot until it is on again.
class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts `clip` from its beginning (again, if it was playing); one-shots go on.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once beside whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1);
    void PlayOneShot(const AssetRef<AudioClip>& sound, float volumeScale = 1) {
        PlayOneShot(sound.shared(), volumeScale);
    }

    // The clip or a one-shot is sounding.
    bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
    // Seconds into the clip; 0 when it is not playing.
    float time() const { return main_ ? main_->time : 0.0f; }

    // Moves every sounding source on by `seconds` of real time and tells the device (the
    // audio system calls it once per frame).
    static void AdvanceAll(float seconds);

    // Designer fields
    AssetRef<AudioClip> clip;
    float volume = 1;         // 0..1
    float pitch = 1;          // rate, > 0: 0.5 plays an octave down and twice as long
    bool loop = false;        // the clip starts over at its end
    bool playOnAwake = true;  // plays the clip whenever the source is switched on
    float spatialBlend = 0;   // 0 heard flat (2D) .. 1 heard from the object's place (3D)
    float minDistance = 1;    // metres: full volume within
    float maxDistance = 500;  // metres: no further fading beyond
    AudioGroup group = AudioGroup::Effects;  // the player's volume it follows

private:
    struct Voice {
        std::shared_ptr<const AudioClip> sound;
        float time = 0;  // seconds into the sound
        float volumeScale = 1;
        bool isClip = false;  // the clip (follows `loop`), else a one-shot
        VoiceId id = 0;
    };

    VoiceSettings SettingsOf(const Voice& voice) const;
    void Begin(Voice& voice);
    void End(Voice& voice);
    // False once the voice has ended.
    bool Advance(Voice& voice, float seconds);
    void AdvanceAndSync(float seconds);

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
