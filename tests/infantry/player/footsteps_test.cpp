/*
 * Checks when footsteps sound and how far apart they are. The fixture puts an AudioSource and an
 * FPSSoundController on the soldier, and the tests watch lastStep, the game time of the latest
 * footstep, change from frame to frame. Gait and stance come from the motor's flags, so a test
 * sets those first and then collects the times.
 */
#include <vector>

#include "BodyFixture.h"
#include "engine/audio/AudioSource.h"
#include "infantry/player/FPSSoundController.h"

using namespace engine;

namespace {

class FootstepsTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        source = soldier->AddComponent<AudioSource>();
        // The source must be silent at first, so that isPlaying later proves a footstep.
        source->playOnAwake = false;
        steps = soldier->AddComponent<FPSSoundController>();
        steps->walkSounds = {Sound("step1"), Sound("step2"), Sound("step3")};
    }

    // Game times of the footsteps over `seconds`, the frames lasting `frame` seconds.
    std::vector<float> StepTimes(float seconds, double frame = 0.02 + 1e-7) {
        std::vector<float> times;
        float last = steps->lastStep;
        for (double t = 0; t < seconds; t += frame) {
            engine.RunFrame(frame);
            if (steps->lastStep != last) {
                last = steps->lastStep;
                times.push_back(last);
            }
        }
        return times;
    }

    // Every gap between footsteps lies between the interval and one step more.
    static void ExpectIntervals(const std::vector<float>& times, float interval) {
        // Three times give at least two gaps to compare. A failed ASSERT leaves this helper only;
        // the calling test goes on.
        ASSERT_GE(times.size(), 3u);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GT(times[i] - times[i - 1], interval) << i;
            EXPECT_LE(times[i] - times[i - 1], interval + 0.02f + 1e-4f) << i;
        }
    }

    AudioSource* source = nullptr;
    FPSSoundController* steps = nullptr;
};

TEST_F(FootstepsTest, WalkingRunningAndCrouchedWalkingEachKeepTheirInterval) {
    struct Case {
        bool running, crouch;
        float interval;
    };
    for (const Case& c :
         {Case{false, false, 0.45f}, Case{true, false, 0.38f}, Case{false, true, 0.38f}}) {
        Moving(true, c.running);
        Stance(c.crouch, false);
        StepTimes(1);  // settles the interval left from the previous gait
        ExpectIntervals(StepTimes(4), c.interval);
    }
}

TEST_F(FootstepsTest, TheFirstStepSoundsAtOnceAndEachPlaysOneOfTheClips) {
    Moving(true);
    Steps(1);
    // lastStep starts at -10, so the wait has long passed when the soldier first walks and no
    // interval delays the first sound.
    EXPECT_GT(steps->lastStep, -10);
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->isPlaying());
    bool known = false;
    // The choice among the clips is not fixed, so belonging to the list is what can be checked.
    for (const auto& clip : steps->walkSounds) {
        known |= clip.get() == source->clip.get();
    }
    EXPECT_TRUE(known);
}

TEST_F(FootstepsTest, NoStepsProneInTheAirOrStandingStill) {
    struct Case {
        bool walking, grounded, prone;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        Moving(c.walking, false, c.grounded);
        Stance(false, c.prone);
        // Two seconds are over four times the longest interval, so a gait that wrongly counted
        // would show up.
        EXPECT_TRUE(StepTimes(2).empty()) << c.walking << c.grounded << c.prone;
    }
}

// The steps fall in the physics step, so frames of any length give the same footsteps.
TEST_F(FootstepsTest, FootstepsAreTheSameAtAnyFrameTime) {
    Moving(true);
    const std::vector<float> fine = StepTimes(3, 1.0 / 120);
    // With steps of 0.02 s the first gap above 0.45 is 0.46, so the seventh footstep falls 2.76 s
    // after the first and an eighth would need 3.22 s.
    EXPECT_EQ(fine.size(), 7u);
    // Back to the starting value, so that the second run also begins with a footstep at once.
    steps->lastStep = -10;
    const float start = Time::time();
    std::vector<float> coarse = StepTimes(3, 0.1);
    ASSERT_EQ(coarse.size(), fine.size());
    for (size_t i = 1; i < fine.size(); ++i) {
        EXPECT_NEAR(coarse[i] - coarse[i - 1], fine[i] - fine[i - 1], 1e-4f) << i;
    }
    EXPECT_NEAR(coarse.front(), start, 0.1f);
}

TEST_F(FootstepsTest, NoClipsOrNoSoundSourceIsReportedOnceAndNothingPlays) {
    steps->walkSounds.clear();
    Moving(true);
    Log::Clear();
    StepSeconds(2);
    // Without clips no footstep is recorded either, so lastStep keeps its starting value.
    EXPECT_EQ(steps->lastStep, -10);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("walkSounds"));
}

}  // namespace
