#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/content/GeneratedContent.h"

namespace app {
namespace {

using engine::AudioClip;

constexpr int kEffectRate = 44100;  // Hz, sound effects
constexpr int kMusicRate = 22050;   // Hz, the menu loop: half the memory, no audible loss
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A fixed-seed noise source, so every run makes the same samples.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz may change from sample to sample.
class LowPass {
public:
    float Step(float in, float cutoff, int rate) {
        const float k = 1 - std::exp(-kTwoPi * cutoff / rate);
        state_ += k * (in - state_);
        return state_;
    }

private:
    float state_ = 0;
};

// A two-pole resonator: a band of noise around `centre` Hz, for metal and ringing.
class BandPass {
public:
    BandPass(float centre, float q, int rate) {
        const float w = kTwoPi * centre / rate;
        const float alpha = std::sin(w) / (2 * q);
        const float norm = 1 + alpha;
        b0_ = alpha / norm;
        a1_ = -2 * std::cos(w) / norm;
        a2_ = (1 - alpha) / norm;
    }
    float Step(float in) {
        const float out = b0_ * (in - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = in;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    float b0_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Samples of one sound being made, -1..1.
struct Track {
    explicit Track(float seconds, int rate = kEffectRate)
        : rate(rate), samples(static_cast<size_t>(seconds * rate)) {}

    float Time(size_t i) const { return static_cast<float>(i) / rate; }
    size_t Index(float seconds) const {
        return static_cast<size_t>(std::max(0.0f, seconds) * rate);
    }
    void Add(size_t i, float value) {
        if (i < samples.size()) {
            samples[i] += value;
        }
    }

    // Scales so the loudest sample reaches `peak`, with a soft knee against harsh clipping.
    std::shared_ptr<AudioClip> Make(std::string name, float peak) {
        float loudest = 0;
        for (float& s : samples) {
            s = std::tanh(s * 1.2f);
            loudest = std::max(loudest, std::abs(s));
        }
        for (float& s : samples) {
            s *= loudest > 0 ? peak / loudest : 0;
        }
        return AudioClip::FromSamples(std::move(name), samples, rate);
    }

    int rate;
    std::vector<float> samples;
};

float Decay(float t, float seconds) {
    return t < 0 ? 0 : std::exp(-t / seconds);
}

// Rises over `attack` seconds, then decays; zero before `t` = 0.
float Hit(float t, float attack, float decay) {
    if (t < 0) {
        return 0;
    }
    return std::min(1.0f, t / attack) * std::exp(-t / decay);
}

// A metal click: a tick of noise ringing at two pitches of the part that struck.
void MetalClick(Track& track, float at, float loudness, float pitch, uint32_t seed) {
    Noise noise(seed);
    BandPass low(pitch, 9, track.rate), high(pitch * 1.47f, 12, track.rate);
    const size_t start = track.Index(at);
    for (size_t i = 0; i < track.Index(0.05f); ++i) {
        const float t = track.Time(i);
        const float tick = noise.Next() * Decay(t, 0.0012f);
        const float ring = low.Step(tick) * 3.0f + high.Step(tick) * 2.2f;
        track.Add(start + i, loudness * (tick * 0.6f + ring * Decay(t, 0.012f)));
    }
}

// Metal sliding on metal: narrow-band noise under a smooth swell.
void Slide(Track& track, float from, float to, float loudness, float pitch, uint32_t seed) {
    Noise noise(seed);
    BandPass band(pitch, 2.5f, track.rate);
    const size_t start = track.Index(from);
    const size_t count = track.Index(to - from);
    for (size_t i = 0; i < count; ++i) {
        const float phase = static_cast<float>(i) / count;
        const float swell = std::sin(std::numbers::pi_v<float> * phase);
        track.Add(start + i, loudness * swell * band.Step(noise.Next()) * 2.5f);
    }
}

// A dull knock with a falling pitch: a body, a foot, a magazine seating.
void Thump(Track& track, float at, float loudness, float fromHz, float toHz, float decay) {
    const size_t start = track.Index(at);
    float phase = 0;
    for (size_t i = 0; i < track.Index(decay * 6); ++i) {
        const float t = track.Time(i);
        phase += kTwoPi * (toHz + (fromHz - toHz) * Decay(t, decay * 0.5f)) / track.rate;
        track.Add(start + i, loudness * std::sin(phase) * Hit(t, 0.002f, decay));
    }
}

// Low-passed noise with its own envelope; the work horse of hits, splats and tails.
template <class Envelope>
void Rumble(Track& track, float at, float seconds, float loudness, float cutoff, uint32_t seed,
            Envelope envelope) {
    Noise noise(seed);
    LowPass first, second;
    const size_t start = track.Index(at);
    for (size_t i = 0; i < track.Index(seconds); ++i) {
        const float t = track.Time(i);
        const float n =
            second.Step(first.Step(noise.Next(), cutoff, track.rate), cutoff, track.rate);
        track.Add(start + i, loudness * n * envelope(t) * 3.0f);
    }
}

// The rifle: a supersonic crack, the muzzle blast's boom, and the report rolling off the
// landscape in a long, darkening tail with two echoes.
std::shared_ptr<AudioClip> RifleShot(const std::string& path) {
    Track track(1.6f);
    Noise noise(11);
    float previous = 0;
    for (size_t i = 0; i < track.Index(0.012f); ++i) {
        const float n = noise.Next();
        track.Add(i, (n - previous) * Decay(track.Time(i), 0.0015f) * 1.4f);  // high-passed
        previous = n;
    }
    Thump(track, 0.001f, 1.1f, 110, 42, 0.09f);
    Rumble(track, 0, 0.4f, 1.3f, 1400, 12, [](float t) { return Hit(t, 0.0008f, 0.045f); });
    Rumble(track, 0.01f, 1.5f, 0.55f, 380, 13, [](float t) { return Hit(t, 0.03f, 0.38f); });
    for (const auto& [delay, loudness] : {std::pair{0.21f, 0.32f}, std::pair{0.47f, 0.16f}}) {
        Rumble(track, delay, 0.8f, loudness, 500, 14 + static_cast<uint32_t>(delay * 100),
               [](float t) { return Hit(t, 0.004f, 0.12f); });
    }
    return track.Make(path, 0.9f);
}

// The bolt opened and drawn back; then pushed home and locked.
std::shared_ptr<AudioClip> BoltStart(const std::string& path) {
    Track track(0.34f);
    MetalClick(track, 0.005f, 0.9f, 2600, 21);
    Slide(track, 0.04f, 0.22f, 0.22f, 3400, 22);
    MetalClick(track, 0.24f, 0.7f, 3100, 23);
    return track.Make(path, 0.75f);
}

std::shared_ptr<AudioClip> BoltEnd(const std::string& path) {
    Track track(0.34f);
    Slide(track, 0.0f, 0.15f, 0.22f, 3000, 31);
    MetalClick(track, 0.16f, 1.0f, 2200, 32);
    Thump(track, 0.16f, 0.35f, 240, 140, 0.02f);
    MetalClick(track, 0.24f, 0.6f, 3300, 33);
    return track.Make(path, 0.75f);
}

// The magazine released and pulled out; a fresh one slid in and seated.
std::shared_ptr<AudioClip> ReloadStart(const std::string& path) {
    Track track(0.45f);
    MetalClick(track, 0.01f, 0.8f, 1900, 41);
    Slide(track, 0.06f, 0.28f, 0.2f, 1600, 42);
    Thump(track, 0.3f, 0.3f, 180, 110, 0.02f);
    return track.Make(path, 0.7f);
}

std::shared_ptr<AudioClip> ReloadEnd(const std::string& path) {
    Track track(0.5f);
    Slide(track, 0.0f, 0.16f, 0.2f, 1500, 51);
    Thump(track, 0.17f, 0.6f, 220, 120, 0.025f);
    MetalClick(track, 0.17f, 1.0f, 1700, 52);
    MetalClick(track, 0.34f, 0.55f, 2900, 53);
    return track.Make(path, 0.75f);
}

// A short, soft button tick.
std::shared_ptr<AudioClip> Click(const std::string& path) {
    Track track(0.06f);
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const float t = track.Time(i);
        const float tone = std::sin(kTwoPi * 1500 * t) + 0.4f * std::sin(kTwoPi * 3100 * t);
        track.Add(i, tone * Hit(t, 0.0005f, 0.008f));
    }
    return track.Make(path, 0.6f);
}

std::shared_ptr<AudioClip> HitFlesh(const std::string& path) {
    Track track(0.3f);
    Thump(track, 0, 0.9f, 170, 60, 0.045f);
    Rumble(track, 0, 0.25f, 0.8f, 700, 61, [](float t) { return Hit(t, 0.001f, 0.035f); });
    return track.Make(path, 0.85f);
}

// A sharp crack off stone, its short ring, then grit falling.
std::shared_ptr<AudioClip> HitConcrete(const std::string& path) {
    Track track(0.5f);
    Noise noise(71);
    BandPass ring(1250, 6, track.rate), ring2(2300, 8, track.rate);
    float previous = 0;
    for (size_t i = 0; i < track.Index(0.12f); ++i) {
        const float t = track.Time(i);
        const float n = noise.Next();
        const float crack = (n - previous) * Decay(t, 0.004f);
        previous = n;
        track.Add(i, crack + (ring.Step(crack) * 2.5f + ring2.Step(crack) * 2) * Decay(t, 0.04f));
    }
    Noise grains(72);
    for (int grain = 0; grain < 40; ++grain) {
        const float at = 0.04f + 0.4f * std::abs(grains.Next()) * std::abs(grains.Next());
        const float loudness = 0.25f * Decay(at, 0.12f) * (0.5f + 0.5f * std::abs(grains.Next()));
        MetalClick(track, at, loudness, 3000 + 2500 * std::abs(grains.Next()), 100 + grain);
    }
    return track.Make(path, 0.85f);
}

// Wet bursts: low-passed noise in a few quick lumps.
std::shared_ptr<AudioClip> BloodSplat(const std::string& path) {
    Track track(0.42f);
    const float lumps[][3] = {
        {0, 1.0f, 0.05f}, {0.05f, 0.6f, 0.04f}, {0.11f, 0.45f, 0.05f}, {0.19f, 0.25f, 0.06f}};
    uint32_t seed = 81;
    for (const auto& lump : lumps) {
        const float decay = lump[2];  // a plain copy: clang captures no structured binding
        Rumble(track, lump[0], 0.2f, lump[1], 1100, seed++,
               [decay](float t) { return Hit(t, 0.003f, decay) * (1 + 0.5f * std::sin(t * 260)); });
    }
    Thump(track, 0, 0.4f, 120, 70, 0.04f);
    return track.Make(path, 0.8f);
}

// A bullet tearing away from the post: a hiss whose band falls from high to low as it fades.
std::shared_ptr<AudioClip> BulletWhizz(const std::string& path) {
    constexpr float kSeconds = 0.4f;
    Track track(kSeconds);
    Noise noise(101);
    LowPass upper, lower;
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const float t = track.Time(i);
        const float centre = 3200 - 2300 * t / kSeconds;  // Hz
        const float n = noise.Next();
        const float band =
            upper.Step(n, centre * 1.5f, track.rate) - lower.Step(n, centre * 0.6f, track.rate);
        track.Add(i, band * Hit(t, 0.008f, 0.07f));
    }
    return track.Make(path, 0.6f);
}

// A boot on gravel: a soft heel thud and a crunch.
std::shared_ptr<AudioClip> Footstep(const std::string& path) {
    Track track(0.24f);
    Thump(track, 0, 0.7f, 110, 70, 0.025f);
    Rumble(track, 0.005f, 0.22f, 0.6f, 2600, 91,
           [](float t) { return Hit(t, 0.006f, 0.05f) * (0.7f + 0.3f * std::sin(t * 900)); });
    return track.Make(path, 0.6f);
}

// The menu loop: four bars of a minor progression at 120 beats a minute, a soft pad, a
// pulsing bass, a kick and a brushed snare. Every note is written around the loop, so the
// tails of the last bar sound at its start and the loop has no seam.
class LoopTrack {
public:
    explicit LoopTrack(size_t length) : samples(length) {}
    void Add(size_t i, float value) { samples[i % samples.size()] += value; }
    std::vector<float> samples;
};

float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

void Pad(LoopTrack& loop, size_t start, size_t length, float hz, float loudness) {
    const size_t release = kMusicRate / 2;
    for (size_t i = 0; i < length + release; ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        const float hold = static_cast<float>(length) / kMusicRate;
        const float envelope =
            std::min(1.0f, t / 0.35f) * (i < length ? 1.0f : std::exp(-(t - hold) / 0.15f));
        float tone = 0;
        for (int k = 1; k <= 5; ++k) {  // soft saw: harmonics falling off fast
            tone +=
                (std::sin(kTwoPi * hz * k * t) + std::sin(kTwoPi * hz * 1.004f * k * t)) / (k * k);
        }
        loop.Add(start + i, loudness * envelope * tone * 0.5f);
    }
}

void Pluck(LoopTrack& loop, size_t start, float hz, float loudness, float decay) {
    for (size_t i = 0; i < static_cast<size_t>(decay * 6 * kMusicRate); ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        const float tone = std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * hz * 2 * t);
        loop.Add(start + i, loudness * tone * Hit(t, 0.004f, decay));
    }
}

void Kick(LoopTrack& loop, size_t start) {
    float phase = 0;
    for (size_t i = 0; i < kMusicRate / 4; ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        phase += kTwoPi * (45 + 90 * Decay(t, 0.03f)) / kMusicRate;
        loop.Add(start + i, 0.8f * std::sin(phase) * Hit(t, 0.002f, 0.09f));
    }
}

void Snare(LoopTrack& loop, size_t start, uint32_t seed) {
    Noise noise(seed);
    LowPass tone;
    for (size_t i = 0; i < kMusicRate / 4; ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        const float n = tone.Step(noise.Next(), 5000, kMusicRate);
        loop.Add(start + i, 0.35f * n * Hit(t, 0.002f, 0.06f));
    }
}

std::shared_ptr<AudioClip> MenuMusic(const std::string& path) {
    constexpr size_t beat = kMusicRate / 2;  // 120 beats a minute
    constexpr size_t bar = beat * 4;
    LoopTrack loop(bar * 4);
    // Am, F, C, E: roots and chord notes in semitones from A4.
    const int chords[4][4] = {{-24, 0, 3, 7}, {-28, -4, 0, 3}, {-33, -9, -5, -2}, {-29, -5, -1, 2}};
    for (size_t b = 0; b < 4; ++b) {
        const int* chord = chords[b];
        for (int note = 1; note < 4; ++note) {
            Pad(loop, b * bar, bar - beat / 4, NoteHz(chord[note] - 12), 0.11f);
        }
        for (size_t eighth = 0; eighth < 8; ++eighth) {
            const int octave = eighth % 2 == 1 ? 12 : 0;
            Pluck(loop, b * bar + eighth * beat / 2, NoteHz(chord[0] + octave), 0.28f, 0.09f);
        }
        for (size_t step = 0; step < 4; ++step) {
            if (step % 2 == 0) {
                Kick(loop, b * bar + step * beat);
            } else {
                Snare(loop, b * bar + step * beat, static_cast<uint32_t>(200 + b * 4 + step));
            }
        }
        // A high arpeggio in the second half of each bar.
        for (size_t sixteenth = 8; sixteenth < 16; ++sixteenth) {
            const int note = chord[1 + sixteenth % 3] + 12;
            Pluck(loop, b * bar + sixteenth * beat / 4, NoteHz(note), 0.07f, 0.12f);
        }
    }
    // A light echo, also around the loop.
    const std::vector<float> dry = loop.samples;
    const size_t delay = beat * 3 / 4;
    for (size_t i = 0; i < dry.size(); ++i) {
        loop.Add(i + delay, dry[i] * 0.22f);
    }
    Track track(0, kMusicRate);
    track.samples = std::move(loop.samples);
    return track.Make(path, 0.7f);
}

// The soldier's boots on the training ground: four steps, each with its own heel pitch and
// grit, so a walk does not tick like a clock.
constexpr int kSoldierSteps = 4;

std::shared_ptr<AudioClip> SoldierStep(const std::string& path, int variant) {
    Track track(0.22f);
    const float heel = 90 + 14.0f * variant;
    Thump(track, 0, 0.75f, heel * 1.5f, heel, 0.022f);
    Rumble(track, 0.008f, 0.2f, 0.5f, 1800 + 300.0f * variant, 201 + variant,
           [](float t) { return Hit(t, 0.005f, 0.04f); });
    return track.Make(path + std::to_string(variant + 1), 0.55f);
}

// A weapon taken in hand: a rustle of the sling, the weapon knocked against the gear, a latch.
std::shared_ptr<AudioClip> TakeIn(const std::string& path) {
    Track track(0.42f);
    Rumble(track, 0, 0.25f, 0.3f, 2400, 211, [](float t) { return Hit(t, 0.06f, 0.06f); });
    Thump(track, 0.2f, 0.4f, 260, 150, 0.02f);
    MetalClick(track, 0.22f, 0.8f, 2400, 212);
    MetalClick(track, 0.33f, 0.5f, 3200, 213);
    return track.Make(path, 0.7f);
}

// The flashlight's switch: a hard plastic snap and its release.
std::shared_ptr<AudioClip> FlashlightClick(const std::string& path) {
    Track track(0.09f);
    MetalClick(track, 0, 0.6f, 4200, 221);
    MetalClick(track, 0.035f, 0.35f, 5200, 222);
    return track.Make(path, 0.55f);
}

}  // namespace

std::vector<GeneratedMaker<AudioClip>> GeneratedSounds() {
    std::vector<GeneratedMaker<AudioClip>> makers{
        {"sounds/rifle_shot", RifleShot},
        {"sounds/bolt_start", BoltStart},
        {"sounds/bolt_end", BoltEnd},
        {"sounds/reload_start", ReloadStart},
        {"sounds/reload_end", ReloadEnd},
        {"sounds/click", Click},
        {"sounds/hit_flesh", HitFlesh},
        {"sounds/hit_concrete", HitConcrete},
        {"sounds/blood_splat", BloodSplat},
        {"sounds/bullet_whizz", BulletWhizz},
        {"sounds/footstep", Footstep},
        {"sounds/menu_music", MenuMusic},
        {"sounds/take_in", TakeIn},
        {"sounds/flashlight_click", FlashlightClick},
    };
    for (int variant = 0; variant < kSoldierSteps; ++variant) {
        makers.push_back({"sounds/soldier_step_" + std::to_string(variant + 1),
                          [variant](const std::string& path) { return SoldierStep(path, variant); }});
    }
    return makers;
}

}  // namespace app
