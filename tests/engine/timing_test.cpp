/*
 * Checks work that waits: timed calls by name, coroutines and fixed steps, driven frame by frame
 * with Frames(), where 60 frames make one second. Timer writes what it does, with the frame
 * number, into the shared list steps, and the tests compare that list with the frames they expect.
 * TimingTest registers Timer, loads a scene holding one, then empties steps. The time scale is
 * process-wide, so teardown sets it back to 1.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Time.h"

using namespace engine;

namespace {

std::vector<std::string> steps;

class Timer : public Behaviour {
public:
    void Tick() { steps.push_back("tick@" + std::to_string(Time::frameCount())); }
    static void Operations(OperationList<Timer>& operations) {
        operations.Add("Tick", &Timer::Tick);
        operations.Add("Countdown", &Timer::Countdown);
    }

    // Waits three ways in turn: game time, one frame, real time. At 60 frames a second they take
    // 30, 1 and 6 frames.
    Coroutine Countdown() {
        steps.push_back("first");
        co_await Wait(0.5);
        steps.push_back("after wait@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("next frame@" + std::to_string(Time::frameCount()));
        co_await WaitRealtime(0.1);
        steps.push_back("after realtime@" + std::to_string(Time::frameCount()));
    }
};

class TimingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Instance().Register<Timer>("Timer");
        Load([](Scene& scene) { scene.CreateHeldObject("Clock")->AddComponent<Timer>(); });
        timer = GameObject::Find("Clock")->GetComponent<Timer>();
        steps.clear();
    }
    void TearDown() override { Time::SetTimeScale(1); }
    Timer* timer = nullptr;
};

TEST_F(TimingTest, InvokeCountsGameTimeAndStandsStillWhileFrozen) {
    timer->Invoke("Tick", 0.1f);  // at frame 0: due at 0.1 s, reached in frame 6
    Frames(5);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(steps.empty()) << "nothing runs while the time scale is 0";
    Time::SetTimeScale(1);
    // 5 frames counted, 100 stood still and this one is the sixth that counts, so the call comes
    // in frame 5 + 100 + 1 = 106.
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"tick@106"}));
    EXPECT_FALSE(timer->IsInvoking("Tick"));
}

TEST_F(TimingTest, RepeatingInvokeAndCancel) {
    timer->InvokeRepeating("Tick", 0, 0.5f);
    Frames(61);  // 0, 0.5 and 1.0 s
    EXPECT_EQ(steps.size(), 3u);
    timer->CancelInvoke("Tick");
    Frames(60);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_FALSE(timer->IsInvoking("Tick"));
}

TEST_F(TimingTest, UnknownOperationIsReportedOnceAndNothingIsScheduled) {
    timer->Invoke("Tock", 0);
    timer->Invoke("Tock", 0);
    EXPECT_EQ(Log::CountContaining("has no operation of that name"), 1u);
    EXPECT_FALSE(timer->IsInvoking("Tock"));
}

TEST_F(TimingTest, RoutineRunsItsFirstStepAtOnceThenWaitsInGameTime) {
    timer->StartCoroutine(timer->Countdown());
    EXPECT_EQ(steps, (std::vector<std::string>{"first"}));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(steps.size(), 1u) << "a game-time wait stands still while frozen";
    Time::SetTimeScale(1);
    // The 60 frozen frames do not count towards the wait: it ends at 60 + 30 = 90, the next step
    // runs at 91, and 0.1 s of real time later it is 97, which is also 60 + 37.
    Frames(37);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "after wait@90", "next frame@91",
                                               "after realtime@97"}));
}

TEST_F(TimingTest, SwitchingTheObjectOffEndsItsRoutinesButNotItsTimedCalls) {
    timer->StartCoroutine(timer->Countdown());
    timer->Invoke("Tick", 0.2f);
    timer->gameObject()->SetActive(false);
    timer->gameObject()->SetActive(true);
    Frames(60);
    // 0.2 s is 12 frames. No step after "first" appears, as switching the object on again does not
    // revive the routine.
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "tick@12"}));
}

TEST_F(TimingTest, OperationsCanBeCalledByNameWithCheckedArguments) {
    std::string error;
    EXPECT_TRUE(timer->CallOperation("Countdown", {}, &error)) << error;
    EXPECT_EQ(steps, (std::vector<std::string>{"first"})) << "a routine operation starts it";
    EXPECT_FALSE(timer->CallOperation("Tick", {Value(1)}, &error));
    EXPECT_EQ(error, "takes 0 argument(s), given 1");
    EXPECT_FALSE(timer->CallOperation("Fly", {}, &error));
    EXPECT_EQ(error, "Timer has no operation Fly");
}

TEST_F(TimingTest, FixedStepsFollowScaledTimeAndAStallIsCapped) {
    int fixedSteps = 0;
    struct Counter : Behaviour {
        int* count = nullptr;
        void FixedUpdate() override { ++*count; }
    };
    GameObject::Find("Clock")->AddComponent<Counter>()->count = &fixedSteps;
    Frames(60);
    EXPECT_EQ(fixedSteps, 50) << "one second at 0.02 s per step";
    fixedSteps = 0;
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_EQ(fixedSteps, 25);
    fixedSteps = 0;
    Time::SetTimeScale(1);
    engine.RunFrame(5.0);
    // 0.333 / 0.02 is 16.65, so 16 steps fit, and time left over from earlier frames can add one
    // more.
    EXPECT_LE(fixedSteps, 17) << "a 5 s stall runs at most 0.333 s of fixed steps";
    EXPECT_NEAR(Time::deltaTime(), 0.333f, 1e-4);
}

}  // namespace
