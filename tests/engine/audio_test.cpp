/*
 * Checks sound from the source component down to the device, and the loading of sound files.
 * AudioTest puts one source in a scene and lets each test choose the device: the silent one,
 * OpenAL, or a recording one that keeps the settings it was last given for each voice. Playback
 * state is read after whole frames at 60 a second, so expected times are frame counts divided by
 * 60. AudioClipFileTest writes small WAV files into a temporary asset folder and loads them by
 * path, including damaged ones.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

#include "EngineFixture.h"
#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/OpenAlAudio.h"

using namespace engine;

namespace {

// A sine of about 210 Hz (0.06 radians a sample times 22050 samples a second, over 2 pi) at half
// of full scale. 0.5 s gives 11025 samples.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    const int frequency = 22050;
    std::vector<float> samples(static_cast<size_t>(seconds * frequency));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    }
    return AudioClip::FromSamples(name, samples, frequency);
}

// Remembers what the audio system asked of the device.
class RecordingBackend final : public AudioBackend {
public:
    const char* name() const override { return "recording"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>&, float,
                  const VoiceSettings& settings) override {
        // Ids count up from 1 in starting order, so a test can read the first voice started as
        // voices[1] and the second as voices[2].
        voices[++last] = settings;
        return last;
    }
    // A change sent for a stopped voice would put it back in the map, where a check of the voices
    // would see it.
    void Change(VoiceId voice, const VoiceSettings& settings) override { voices[voice] = settings; }
    void Stop(VoiceId voice) override { voices.erase(voice); }

    std::map<VoiceId, VoiceSettings> voices;  // those sounding
    VoiceId last = 0;
};

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL mixes into nothing: no sound card needed
        Load([this](Scene& scene) {
            GameObject* gun = scene.CreateHeldObject("Gun");
            source = gun->AddComponent<AudioSource>();
            // Loading the scene must start nothing; each test begins playback itself, once a
            // device is in use.
            source->playOnAwake = false;
        });
        source->clip = AssetRef<AudioClip>("sounds/bolt", Tone("bolt", 0.5f));
    }
    void TearDown() override {
        // The engine is only given a reference to the system, so it has to let go before the
        // system is freed.
        if (system) {
            engine.RemoveSystem(*system);
        }
    }
    void Use(std::unique_ptr<AudioBackend> backend) {
        if (system) {
            engine.RemoveSystem(*system);
        }
        // The new system is built before the assignment destroys the old one, so both exist for a
        // moment; the engine has already dropped the old one.
        system = std::make_unique<AudioSystem>(std::move(backend));
        engine.AddSystem(*system);
    }

    std::unique_ptr<AudioSystem> system;
    AudioSource* source = nullptr;
};

// What a game can see of a source at one moment. Equality is exact for the floats and by address
// for the clip, so two traces match only if both devices lead to identical state.
struct Snapshot {
    bool playing;
    float time;
    const AudioClip* clip;
    float pitch;
    bool operator==(const Snapshot&) const = default;
};

// Lets a failed comparison print readable values; the clip takes part in the comparison but is not
// printed.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{" << s.playing << ", " << s.time << ", " << s.pitch << "}";
}

// The same play on any device: a clip at double pitch, a loop, a one-shot, a silenced source.
std::vector<Snapshot> Script(AudioSource& source, const std::function<void(int)>& frames) {
    // By index: 0 to 19 follow each frame at pitch 2, 20 the loop, 21 the stop, 22 and 23 the
    // one-shot during and after, 24 the switched-off source; 25 in all.
    std::vector<Snapshot> trace;
    const auto note = [&] {
        trace.push_back({source.isPlaying(), source.time(), source.clip.get(), source.pitch});
    };
    const auto shot = Tone("shot", 0.1f);
    source.pitch = 2;
    source.Play();
    for (int i = 0; i < 20; ++i) {
        frames(1);
        note();
    }
    source.pitch = 1;
    source.loop = true;
    source.Play();
    // 40 frames are 0.667 s, so the 0.5 s clip wraps once and stands at 0.167 s.
    frames(40);
    note();
    source.Stop();
    source.loop = false;
    note();
    source.PlayOneShot(shot);
    // The 0.1 s shot lasts 6 frames: it still sounds after 5 and has ended after 7.
    frames(5);
    note();
    frames(2);
    note();
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(shot);
    note();
    // Leaves the source switched on, since the script may be run again on another device and must
    // start alike.
    source.SetEnabled(true);
    return trace;
}

TEST_F(AudioTest, PlaybackStateIsTheSameOnTheSilentDeviceAndOnOpenAl) {
    Use(MakeNullAudioBackend());
    const auto frames = [this](int count) { Frames(count); };
    const std::vector<Snapshot> silent = Script(*source, frames);

    ASSERT_EQ(silent.size(), 25u);
    EXPECT_TRUE(silent[13].playing) << "0.5 s at pitch 2 lasts 15 frames";
    // Index 13 is the state after 14 frames, 0.467 s into the clip; the 15th frame reaches 0.5 s,
    // which ends it and returns the time to 0.
    EXPECT_NEAR(silent[13].time, 14 * 2 / 60.0f, 1e-4f);
    EXPECT_FALSE(silent[14].playing);
    EXPECT_EQ(silent[14].time, 0);
    EXPECT_TRUE(silent[20].playing) << "looping past its end";
    EXPECT_NEAR(silent[20].time, 40 / 60.0f - 0.5f, 1e-4f);
    EXPECT_FALSE(silent[21].playing) << "stopped";
    EXPECT_TRUE(silent[22].playing) << "the one-shot sounds, 0.1 s";
    EXPECT_EQ(silent[22].time, 0) << "the clip itself does not play";
    EXPECT_FALSE(silent[23].playing);
    EXPECT_FALSE(silent[24].playing) << "a switched-off source stays silent";

    std::string error;
    std::unique_ptr<AudioBackend> openAl = OpenOpenAlBackend(error);
    // The silent device's values are already checked by now, so a machine without OpenAL skips
    // only the comparison.
    if (!openAl) {
        GTEST_SKIP() << "OpenAL has no device here: " << error;
    }
    EXPECT_STREQ(openAl->name(), "OpenAL Soft");
    Use(std::move(openAl));
    EXPECT_EQ(Script(*source, frames), silent);
}

TEST_F(AudioTest, DeviceHearsSourcesFromTheListenersPlaceAndFacing) {
    auto recording = std::make_unique<RecordingBackend>();
    // Taken before ownership moves into the system; it stays valid as long as that system lives.
    RecordingBackend& device = *recording;
    Use(std::move(recording));
    GameObject* ears = SceneManager::GetActiveScene().CreateObject("Main Camera");
    ears->AddComponent<AudioListener>();
    // A quarter turn makes the listener face +x, so a source 10 units along x arrives at the
    // device as (0, 0, 10), straight ahead.
    ears->transform()->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
    source->transform()->SetPosition({10, 1, 0});  // straight ahead of the listener
    source->spatialBlend = 1;
    source->volume = 0.8f;
    source->Play();
    // 0.8 times 2 would be 1.6, which is held to 1 below.
    source->PlayOneShot(Tone("shot", 1), 2);
    Frames(1);
    ASSERT_EQ(device.voices.size(), 2u);
    const VoiceSettings& clip = device.voices[1];
    EXPECT_NEAR(clip.position.x, 0, 1e-4f);
    EXPECT_NEAR(clip.position.z, 10, 1e-4f);
    EXPECT_FLOAT_EQ(clip.gain, 0.8f);
    EXPECT_FLOAT_EQ(device.voices[2].gain, 1) << "volume times scale, at most 1";

    source->spatialBlend = 0;
    source->pitch = 0;
    Frames(1);
    EXPECT_EQ(device.voices[1].position, Vector3::zero()) << "flat sound: at the ears";
    EXPECT_GT(device.voices[1].pitch, 0) << "the device never gets a pitch of 0";
    // The first frame moved the clip on by 1/60 s; the second, at pitch 0, adds nothing.
    EXPECT_NEAR(source->time(), 1 / 60.0f, 1e-5f) << "and the clip stands still";

    source->gameObject()->SetActive(false);
    // Checked without running another frame: the voices must stop at once.
    EXPECT_TRUE(device.voices.empty()) << "switching the object off stops its voices";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenSwitchedOn) {
    Use(MakeNullAudioBackend());
    source->playOnAwake = true;
    // The source was loaded with the flag off, so it is switched off and on to go through enabling
    // again with the flag set.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSystem, HeadlessRunsOnTheSilentDeviceWithOneLogLine) {
    Log::SetEcho(false);
    Log::Clear();
    std::unique_ptr<AudioSystem> system = AudioSystem::Open(true);
    EXPECT_STREQ(system->backend().name(), "null");
    EXPECT_EQ(AudioSystem::Current(), system.get());
    EXPECT_EQ(Log::Lines().size(), 1u);
    // Current must not keep pointing at a destroyed system.
    system.reset();
    EXPECT_EQ(AudioSystem::Current(), nullptr);
}

// Sound files: a 16-bit mono and an 8-bit stereo WAV, and a damaged one.
class AudioClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process and test: ctest runs tests side by side.
        folder = std::filesystem::temp_directory_path() /
                 ("longshot_sounds_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "sounds");
        SetAssetRoot(folder);
    }
    void TearDown() override {
        // Root and cache are both reset, so a later test neither looks in the removed folder nor
        // gets a clip cached from it.
        SetAssetRoot({});
        AssetCache::Clear();
        std::filesystem::remove_all(folder);
    }
    // A PCM WAV file with the given sample bytes.
    void WriteWav(const char* name, int channels, int bitsPerSample, int frequency,
                  const std::vector<uint8_t>& data) {
        std::ofstream out(folder / "sounds" / name, std::ios::binary);
        // Writes the number as it lies in memory, which is the little-endian order WAV needs on a
        // little-endian machine.
        const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // Bytes in one frame, all channels together: 2 for 16-bit mono and also for 8-bit stereo.
        const int blockAlign = channels * bitsPerSample / 8;
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8 leading bytes: a 44-byte header counts as 36, plus
        // the data.
        u32(36 + static_cast<uint32_t>(data.size()));
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(static_cast<uint16_t>(channels));
        u32(static_cast<uint32_t>(frequency));
        u32(static_cast<uint32_t>(frequency * blockAlign));
        u16(static_cast<uint16_t>(blockAlign));
        u16(static_cast<uint16_t>(bitsPerSample));
        out.write("data", 4);
        u32(static_cast<uint32_t>(data.size()));
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
    }
    std::filesystem::path folder;
};

TEST_F(AudioClipFileTest, WavFilesLoadAsSixteenBitSamples) {
    // 16-bit mono at 8000 Hz: samples 1000, -1000, then 3998 more of silence: 0.5 s.
    std::vector<uint8_t> mono(4000 * 2, 0);
    // Low byte first: 0x03E8 is 1000 and 0xFC18 is -1000.
    mono[0] = 0xE8, mono[1] = 0x03, mono[2] = 0x18, mono[3] = 0xFC;
    WriteWav("step.wav", 1, 16, 8000, mono);
    // 8-bit stereo at 11025 Hz, 1102 frames: about 0.1 s; 8-bit silence is 128.
    std::vector<uint8_t> stereo(1102 * 2, 128);
    // The loudest 8-bit value, in the left channel of the first frame only; the right one stays at
    // silence.
    stereo[0] = 255;
    WriteWav("click.wav", 2, 8, 11025, stereo);

    AssetRef<AudioClip> step;
    std::string error;
    ASSERT_TRUE(step.SetPath("sounds/step.wav", error)) << error;
    EXPECT_EQ(step->name(), "step");
    EXPECT_EQ(step->frequency(), 8000);
    EXPECT_EQ(step->channels(), 1);
    EXPECT_FLOAT_EQ(step->length(), 0.5f);
    EXPECT_EQ(step->samples()[0], 1000);
    EXPECT_EQ(step->samples()[1], -1000);

    AssetRef<AudioClip> click;
    ASSERT_TRUE(click.SetPath("sounds/click.wav", error)) << error;
    EXPECT_EQ(click->channels(), 2);
    // Counts frames, not single values: the file holds 2204 of those.
    EXPECT_EQ(click->sampleCount(), 1102);
    EXPECT_GT(click->samples()[0], 32000) << "converted to 16 bits";
    EXPECT_EQ(click->samples()[1], 0);
}

TEST_F(AudioClipFileTest, DamagedOrMissingFilesAreRefusedNamingTheFile) {
    std::ofstream(folder / "sounds" / "broken.wav") << "RIFF not really";
    AssetRef<AudioClip> sound;
    std::string error;
    EXPECT_FALSE(sound.SetPath("sounds/broken.wav", error));
    EXPECT_THAT(error, ::testing::HasSubstr("sounds/broken.wav"));
    EXPECT_FALSE(sound.SetPath("sounds/none.wav", error));
    EXPECT_THAT(error, ::testing::HasSubstr("sounds/none.wav"));
    EXPECT_FALSE(sound);
}

TEST_F(AudioClipFileTest, AnEmptyDataChunkGivesASilentClip) {
    WriteWav("empty.wav", 1, 16, 8000, {});
    AssetRef<AudioClip> sound;
    std::string error;
    ASSERT_TRUE(sound.SetPath("sounds/empty.wav", error)) << error;
    EXPECT_EQ(sound->sampleCount(), 0);
}

TEST_F(AudioClipFileTest, AChunkLargerThanTheFileIsRefusedBeforeDecoding) {
    WriteWav("short.wav", 1, 8, 8000, std::vector<uint8_t>(9, 128));  // 53 bytes
    std::fstream file(folder / "sounds" / "short.wav",
                      std::ios::in | std::ios::out | std::ios::binary);
    // The data chunk starts at byte 36 with its 4-letter name, so its size field is at 40.
    file.seekp(40);
    const uint32_t claimed = 2400000000u;  // 2.4 GB
    file.write(reinterpret_cast<const char*>(&claimed), 4);
    file.close();
    AssetRef<AudioClip> sound;
    std::string error;
    EXPECT_FALSE(sound.SetPath("sounds/short.wav", error));
    EXPECT_THAT(error, ::testing::HasSubstr(
                           "sounds/short.wav: chunk \"data\" at byte 36 claims 2400000000 bytes, "
                           "only 9 follow"));
}

TEST(AudioClip, MadeFromSamplesInRangeOrRefused) {
    Log::SetEcho(false);
    // Four values in 2 channels are 2 frames, which at 4 Hz last 0.5 s. The 2 is cut to full scale
    // and the NaN becomes 0.
    const auto clip = AudioClip::FromSamples("beep", std::vector<float>{0, 2, -1, NAN}, 4, 2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 32767, -32767, 0})) << "clipped";
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(AudioClip::FromSamples("bad", std::vector<float>{0}, 0), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("bad", std::vector<float>{0}, 8000, 6), nullptr);
    EXPECT_TRUE(Log::Contains("sound 'bad'"));
}

}  // namespace

// The player's volumes reach a sound already playing in the next frame, by its group.
TEST_F(AudioTest, PlayingSoundFollowsTheMasterAndItsGroupsVolume) {
    auto recording = std::make_unique<RecordingBackend>();
    RecordingBackend& device = *recording;
    Use(std::move(recording));
    source->volume = 0.8f;
    source->loop = true;
    source->Play();
    Frames(1);
    struct Case {
        AudioGroup group;
        float master, music, effects, gain;
    };
    // Gain is source volume times master times the group's own volume: 0.8 * 0.5 * 0.25 = 0.1 for
    // music. In the last case effects are at 0, which must not touch music.
    for (const Case& c : {Case{AudioGroup::Effects, 0.5f, 0, 1, 0.4f},
                          Case{AudioGroup::Music, 0.5f, 0.25f, 1, 0.1f},
                          Case{AudioGroup::Music, 1, 1, 0, 0.8f}}) {
        source->group = c.group;
        AudioMix::SetVolumes(c.master, c.music, c.effects);
        Frames(1);
        EXPECT_FLOAT_EQ(device.voices.begin()->second.gain, c.gain);
    }
    // The mix is shared by the whole process, so full volume is restored for later tests.
    AudioMix::SetVolumes(1, 1, 1);
}
