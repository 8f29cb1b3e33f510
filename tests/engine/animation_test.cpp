/*
 * Checks the animation player by counting frames: a test adds clips, starts them, runs a known
 * number of frames of 1/60 s and compares times, weights and the pose of one arm with values
 * worked out by hand. Most clips come from Slide and move the arm along x, so that x tells which
 * clip is showing and how far it has got. Adding the AnimationSystem to the engine is what makes a
 * frame advance the players. The later tests feed clip text to the parser, through files or
 * directly, and check the clip or the error that results.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "EngineFixture.h"
#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"

using namespace engine;

namespace {

// A clip that slides "Arm" along x from `startX` at time 0 to `endX` at its end.
AssetRef<AnimationClip> Slide(const std::string& name, float length, float startX, float endX,
                              WrapMode mode = WrapMode::Default) {
    // Two keys make the motion linear: a slide from 0 to 1.2 over 1.2 s has x equal to the clip
    // time. Equal start and end values give a constant pose that serves as a marker for its clip.
    auto clip = std::make_shared<AnimationClip>(name, length, mode);
    clip->AddPositionKey("Arm", 0, {startX, 0, 0});
    clip->AddPositionKey("Arm", length, {endX, 0, 0});
    const std::string path = "test/" + name;
    AssetCache::Register(path, clip);
    return AssetRef<AnimationClip>(path, clip);
}

// A soldier with an arm and a clip player, run at 60 frames a second.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The system is added before the scene is loaded, so it is in place when the player first
        // becomes active.
        engine.AddSystem(animationSystem);
        Load([this](Scene& scene) {
            GameObject* soldier = scene.CreateHeldObject("Soldier");
            // The arm is a child of the object that holds the player, and the clips reach it by
            // the path "Arm" from there.
            arm = scene.CreateObject("Arm", soldier->transform())->transform();
            animation = soldier->AddComponent<Animation>();
        });
    }
    void TearDown() override {
        // The system is a member of this class and is destroyed before the engine in the base
        // fixture, so the engine has to let go of it here.
        engine.RemoveSystem(animationSystem);
        // The time scale is static, and one test leaves it at 0, which would freeze the tests that
        // follow.
        Time::SetTimeScale(1);
    }

    AnimationSystem animationSystem;
    Animation* animation = nullptr;
    Transform* arm = nullptr;
};

// The frame (counted from 1 after Play) in which normalizedTime first exceeds `mark`.
int FrameOfMark(AnimationState& state, float mark, const std::function<void()>& frame) {
    // Runs the frame first and looks afterwards, so the result counts frames already run. The
    // comparison is strict: landing exactly on the mark does not count. After 1000 frames, about
    // 16.7 s, the search ends with -1 instead of hanging on a clip that never gets there.
    for (int frameNumber = 1; frameNumber <= 1000; ++frameNumber) {
        frame();
        if (state.normalizedTime() > mark) {
            return frameNumber;
        }
    }
    return -1;
}

TEST_F(AnimationTest, NormalizedTimePassesItsMarksAtTheRightFrames) {
    // A 1.2 s clip: 0.35 of it is 0.42 s and 0.9 is 1.08 s of clip time, reached after
    // clip time / speed of game time at 1/60 s a frame.
    struct Case {
        float speed;
        float mark;
        int frame;
    };
    // Frames are the clip time divided by the speed, times 60, rounded up. At speed 1 the marks
    // lie at 25.2 and 64.8 frames, hence 26 and 65; at speed 0.5 they lie at 50.4 and 129.6, hence
    // 51 and 130.
    const Case cases[] = {{1, 0.35f, 26}, {1, 0.9f, 65}, {0.5f, 0.35f, 51}, {0.5f, 0.9f, 130}};
    animation->AddClip(Slide("Bolt", 1.2f, 0, 1.2f));
    AnimationState& bolt = *animation->State("Bolt");
    for (const Case& c : cases) {
        // Stopping rewinds the state, so each case counts from time 0 although all of them use the
        // same one.
        animation->Stop();
        bolt.speed = c.speed;
        ASSERT_TRUE(animation->Play("Bolt"));
        const int frame = FrameOfMark(bolt, c.mark, [this] { Frames(1); });
        EXPECT_EQ(frame, c.frame) << "speed " << c.speed << ", mark " << c.mark;
        // Holds only because the clip slides x from 0 to 1.2 in 1.2 s, which makes position and
        // time the same number.
        EXPECT_NEAR(arm->localPosition().x, bolt.time, 1e-4f) << "the pose follows the time";
    }
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        WrapMode mode;
        bool playing;
        float armX;  // after 0.75 s of a 0.5 s clip sliding x from 0 to 0.5
        float time;
    };
    // Once and Default end at 0.5 s: the arm keeps the last pose while the time goes back to 0.
    // The other two keep counting to 0.75 s. Loop wraps only the time at which the pose is
    // sampled, 0.75 - 0.5 = 0.25, and ClampForever samples the last key, so the time itself may
    // exceed the length in both.
    const Case cases[] = {{WrapMode::Once, false, 0.5f, 0},
                          {WrapMode::Default, false, 0.5f, 0},
                          {WrapMode::Loop, true, 0.25f, 0.75f},
                          {WrapMode::ClampForever, true, 0.5f, 0.75f}};
    animation->AddClip(Slide("Fire", 0.5f, 0, 0.5f));
    AnimationState& fire = *animation->State("Fire");
    for (const Case& c : cases) {
        animation->Stop();
        fire.wrapMode = c.mode;
        animation->Play("Fire");
        Frames(45);
        EXPECT_EQ(animation->IsPlaying("Fire"), c.playing) << static_cast<int>(c.mode);
        EXPECT_EQ(animation->isPlaying(), c.playing);
        EXPECT_NEAR(arm->localPosition().x, c.armX, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(fire.time, c.time, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimationTest, OnceClipStopsInTheFrameItReachesItsEnd) {
    animation->AddClip(Slide("Fire", 0.51f, 0, 1));  // 30.6 frames long
    animation->Play("Fire");
    // 30 frames are 0.5 s, just short of 0.51 s; the next frame reaches 0.517 s and passes the
    // end.
    Frames(30);
    EXPECT_TRUE(animation->IsPlaying("Fire"));
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying("Fire"));
    EXPECT_FLOAT_EQ(arm->localPosition().x, 1) << "the last pose is shown and kept";
    EXPECT_EQ(animation->State("Fire")->normalizedTime(), 0) << "rewound for the next play";
}

TEST_F(AnimationTest, PlayerWrapModeCoversStatesThatLeaveItOpen) {
    animation->AddClip(Slide("Idle", 0.5f, 0, 1));
    animation->AddClip(Slide("Walk", 0.5f, 0, 1, WrapMode::Loop));
    animation->wrapMode = WrapMode::Loop;
    // 45 frames are 0.75 s, longer than the 0.5 s clip. Idle would have ended by itself if its
    // Default mode had not been resolved through the player's wrapMode.
    animation->Play("Idle");
    Frames(45);
    EXPECT_TRUE(animation->IsPlaying("Idle")) << "the player's Loop applies to a Default state";
    // Assigning the wrapMode field above settles only states left at Default. SetWrapMode also
    // overwrites the mode of each state, so Walk loses the Loop it got from its clip and ends
    // within the next 45 frames.
    animation->SetWrapMode(WrapMode::Once);
    EXPECT_EQ(animation->State("Walk")->wrapMode, WrapMode::Once) << "and SetWrapMode to all";
    animation->Play("Walk");
    Frames(45);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, GameTimeDrivesThePlayer) {
    animation->AddClip(Slide("Bolt", 1, 0, 1));
    animation->Play("Bolt");
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed are 30 / 60 * 0.5 = 0.25 s of game time. At scale 0 frames still run
    // but add nothing.
    Frames(30);
    EXPECT_NEAR(animation->State("Bolt")->time, 0.25f, 1e-4f);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(animation->State("Bolt")->time, 0.25f, 1e-4f) << "frozen time holds the pose";
}

TEST_F(AnimationTest, PlayQueuedStartsEachCopyWhenEverythingBeforeItHasEnded) {
    animation->AddClip(Slide("Reload_1_3", 0.51f, 0, 1));   // 30.6 frames
    animation->AddClip(Slide("Reload_2_3", 0.255f, 2, 3));  // at speed 0.5: 30.6 frames
    animation->AddClip(Slide("Idle", 1, 5, 5));
    animation->Play("Reload_1_3");
    // Queuing returns a state of its own, apart from the one State gives for the clip. A change to
    // its speed therefore leaves the clip's normal state alone, while IsPlaying, asked by clip
    // name, counts the copy once it runs.
    AnimationState* middle = animation->PlayQueued("Reload_2_3");
    ASSERT_NE(middle, nullptr);
    // 0.255 s of clip at half speed take 0.51 s, so this part also lasts 30.6 frames and ends in
    // its 31st.
    middle->speed = 0.5f;
    AnimationState* last = animation->PlayQueued("Idle");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(animation->State("Reload_2_3")->speed, 1) << "the copy has its own speed";
    EXPECT_FALSE(animation->IsPlaying("Reload_2_3"));

    Frames(30);
    EXPECT_TRUE(animation->IsPlaying("Reload_1_3"));
    EXPECT_FALSE(animation->IsPlaying("Reload_2_3"));
    Frames(1);  // the first clip reaches its end: the first copy starts in the same frame
    EXPECT_FALSE(animation->IsPlaying("Reload_1_3"));
    EXPECT_TRUE(animation->IsPlaying("Reload_2_3"));
    // The copy starts at time 0 in the frame that ended the first clip. The 0.4 of a frame left
    // over is not passed on, or x would already lie a little above 2.
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2) << "the copy shows its first pose";
    // Half of 31 / 60 s is 0.258 s, past the 0.255 s length. The next copy starts in that same
    // frame, and its constant x of 5 shows that it sets the pose.
    Frames(31);
    EXPECT_FALSE(animation->IsPlaying("Reload_2_3"));
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(arm->localPosition().x, 5);
}

TEST_F(AnimationTest, QueuedPlayStartsAtOnceWhenNothingPlaysAndPlayDropsTheQueue) {
    animation->AddClip(Slide("Idle", 0.5f, 0, 1));
    animation->AddClip(Slide("Fire", 0.5f, 0, 1));
    animation->PlayQueued("Idle");
    EXPECT_TRUE(animation->IsPlaying("Idle")) << "nothing to wait for";
    animation->PlayQueued("Fire");
    animation->Play("Idle");
    Frames(60);
    EXPECT_FALSE(animation->isPlaying()) << "Play stopped the others and the queued play";
}

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndBlendsThePose) {
    // Each clip has a single key per curve and so a constant pose. Whatever changes in the arm
    // during the fade comes from the weights alone.
    auto stand = std::make_shared<AnimationClip>("Stand", 1, WrapMode::Loop);
    stand->AddPositionKey("Arm", 0, {0, 0, 0});
    stand->AddRotationKey("Arm", 0, Quaternion::identity());
    auto aim = std::make_shared<AnimationClip>("Aim", 1, WrapMode::Loop);
    aim->AddPositionKey("Arm", 0, {1, 0, 0});
    aim->AddRotationKey("Arm", 0, Quaternion::Euler(0, 90, 0));
    animation->AddClip(AssetRef<AnimationClip>("test/Stand", stand));
    animation->AddClip(AssetRef<AnimationClip>("test/Aim", aim));
    animation->Play("Stand");
    Frames(1);
    animation->CrossFade("Aim", 0.2f);  // 12 frames

    // Half of the 12 frames gives both clips weight 0.5: x is 0.5 * 0 + 0.5 * 1 and the turn is
    // halfway from 0 to 90 degrees.
    Frames(6);
    EXPECT_NEAR(animation->State("Aim")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(animation->State("Stand")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(arm->localEulerAngles().y, 45, 1e-2f);
    // Asking again for a fade that is under way must not slow it down. At the old rate three more
    // frames reach 9 / 12 = 0.75; spreading the remaining half over a new 12 frames would give
    // only 0.625.
    animation->CrossFade("Aim", 0.2f);  // asked again every frame, as walkers do
    Frames(3);
    EXPECT_NEAR(animation->State("Aim")->weight, 0.75f, 1e-4f);
    // The 13th frame since the first request, one past the fade's end, leaves room for rounding
    // before Stand is checked to have stopped.
    Frames(4);
    EXPECT_FALSE(animation->IsPlaying("Stand")) << "faded out, then stopped";
    EXPECT_FLOAT_EQ(animation->State("Aim")->weight, 1);
    EXPECT_NEAR(arm->localEulerAngles().y, 90, 1e-2f);
    EXPECT_NEAR(animation->State("Aim")->time, 13.0f / 60, 1e-4f) << "its time never restarted";
}

TEST_F(AnimationTest, CrossFadeQueuedFadesInBeforeTheCurrentClipEnds) {
    // Reload holds x at 0 and Idle at 1, so x reads directly as the weight of Idle.
    animation->AddClip(Slide("Reload", 0.5f, 0, 0));
    animation->AddClip(Slide("Idle", 1, 1, 1, WrapMode::Loop));
    animation->Play("Reload");
    animation->CrossFadeQueued("Idle", 0.25f);
    // After 14 frames 0.5 - 14 / 60 = 0.267 s remain, more than the fade of 0.25 s. One frame
    // later exactly 0.25 s remain and the fade may begin, so that both clips overlap for its whole
    // length.
    Frames(14);
    EXPECT_FALSE(animation->IsPlaying("Idle"))
        << "0.267 s left of the reload: longer than the fade";
    Frames(1);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    // The fade and the rest of Reload both take 15 frames; one more keeps rounding out of the
    // checks.
    Frames(16);
    EXPECT_FALSE(animation->IsPlaying("Reload"));
    EXPECT_FLOAT_EQ(arm->localPosition().x, 1);
}

TEST_F(AnimationTest, UnknownClipNamesAreReportedOnceAndChangeNothing) {
    animation->AddClip(Slide("Idle", 1, 0, 1, WrapMode::Loop));
    animation->Play("Idle");
    // Six calls in each of three passes use the missing name, and all of them together may log one
    // line. A failed Play or CrossFade must return before it stops anything, as Idle is still
    // running at the end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(animation->Play("death"));
        animation->CrossFade("death");
        EXPECT_EQ(animation->PlayQueued("death"), nullptr);
        EXPECT_EQ(animation->CrossFadeQueued("death"), nullptr);
        animation->Stop("death");
        animation->Rewind("death");
        Frames(1);
    }
    EXPECT_EQ(animation->State("death"), nullptr);
    EXPECT_EQ(Log::CountContaining("no clip named 'death'"), 1u);
    EXPECT_TRUE(Log::Contains("Animation on 'Soldier'"));
    EXPECT_TRUE(animation->IsPlaying("Idle"));
}

TEST_F(AnimationTest, ClipForAMissingObjectIsReportedOnceAndItsOtherCurvesPlay) {
    auto clip = std::make_shared<AnimationClip>("Wave", 1, WrapMode::Loop);
    // "Hand" names no object below the soldier. Only that curve is passed over; the one for "Arm"
    // in the same clip still sets the pose.
    clip->AddPositionKey("Hand", 0, {9, 9, 9});
    clip->AddPositionKey("Arm", 0, {1, 2, 3});
    animation->AddClip(AssetRef<AnimationClip>("test/Wave", clip));
    animation->Play("Wave");
    Frames(3);
    // PlayNow starts a copy, and the missing object is met a second time. The count of 1 below
    // shows that the report is remembered across the copies of a clip.
    animation->PlayQueued("Wave", QueueMode::PlayNow);  // a copy looks the objects up again
    Frames(3);
    EXPECT_EQ(Log::CountContaining("moves 'Hand', which is not below it"), 1u);
    EXPECT_EQ(arm->localPosition(), Vector3(1, 2, 3));
}

TEST_F(AnimationTest, SecondClipOfTheSameNameIsRefused) {
    animation->AddClip(Slide("Idle", 1, 0, 1));
    // States are found by clip name, so two clips of one name could not be told apart. The first
    // is kept, which the length of 1 instead of 2 proves.
    animation->AddClip(
        AssetRef<AnimationClip>("test/other", std::make_shared<AnimationClip>("Idle", 2)));
    EXPECT_EQ(animation->clips.size(), 1u);
    EXPECT_FLOAT_EQ(animation->State("Idle")->length(), 1);
    EXPECT_TRUE(Log::Contains("two clips are named 'Idle'"));
}

TEST_F(AnimationTest, DefaultClipPlaysWhenSwitchedOnAndClonesCarryTheirClips) {
    GameObject* walker = nullptr;
    // The lambda may capture the local walker by reference because Load runs it before returning.
    // The objects made in SetUp play no part in this test.
    Load([&](Scene& scene) {
        walker = scene.CreateHeldObject("Walker");
        scene.CreateObject("Arm", walker->transform());
        Animation* player = walker->AddComponent<Animation>();
        player->clip = Slide("Run", 1, 0, 1, WrapMode::Loop);
        player->clips = {Slide("death", 1, 0, 1)};
    });
    Animation* player = walker->GetComponent<Animation>();
    // No frame has been asked for since the load: the clip in the clip field starts when the
    // component is switched on.
    EXPECT_TRUE(player->IsPlaying("Run"));
    ASSERT_NE(player->State("death"), nullptr);

    // The clone starts its own default clip and has its own states. Playing "death" on it stops
    // only its own Run, and after 30 frames each arm stands at 0.5, moved by a different clip.
    GameObject* clone = Instantiate(*walker);
    Animation* cloned = clone->GetComponent<Animation>();
    EXPECT_TRUE(cloned->IsPlaying("Run"));
    EXPECT_TRUE(cloned->Play("death"));
    Frames(30);
    EXPECT_NEAR(clone->transform()->Find("Arm")->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(walker->transform()->Find("Arm")->localPosition().x, 0.5f, 1e-4f);

    walker->SetActive(false);
    // If the player still ran, another 30 frames would bring the time to 1.
    Frames(30);
    EXPECT_NEAR(player->State("Run")->time, 0.5f, 1e-4f) << "an inactive object does not animate";
}

// Clip files: what a designer writes, and what a damaged file is told.
class AnimationClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process and test: ctest runs tests side by side.
        folder = std::filesystem::temp_directory_path() /
                 ("longshot_clips_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "animations");
        SetAssetRoot(folder);
    }
    // The asset root and the cache are static. Both are reset so that no later test finds a clip
    // or a root belonging to the folder deleted here.
    void TearDown() override {
        SetAssetRoot({});
        AssetCache::Clear();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a test loads it. A stream does not create folders; SetUp has made "animations".
        std::ofstream(folder / "animations" / name) << text;
    }
    std::filesystem::path folder;
};

TEST_F(AnimationClipFileTest, FileGivesNameLengthWrapModeAndCurves) {
    // The position keys stand in the wrong order and no length is given. The length becomes 0.6,
    // the latest time over both curves, not the 0.4 at which the rotation ends.
    Write("Bolt.json", R"({"wrapMode": "Loop", "curves": [
        {"path": "Gun/Bolt",
         "position": [{"time": 0.6, "value": [0, 0, -0.1]}, {"time": 0, "value": [0, 0, 0]}],
         "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 90, 0]}]}]})");
    AssetRef<AnimationClip> bolt;
    std::string error;
    ASSERT_TRUE(bolt.SetPath("animations/Bolt.json", error)) << error;
    EXPECT_EQ(bolt->name, "Bolt") << "named after its file";
    EXPECT_FLOAT_EQ(bolt->length, 0.6f) << "as long as its last key";
    EXPECT_EQ(bolt->wrapMode, WrapMode::Loop);
    ASSERT_EQ(bolt->curves().size(), 1u);
    const ClipCurve& curve = bolt->curves()[0];
    EXPECT_EQ(curve.path, "Gun/Bolt");
    // 0.3 lies halfway between the sorted keys at 0 and 0.6, so z is half of -0.1. In the same way
    // 0.2 is halfway to the rotation key at 0.4, which gives 45 of its 90 degrees.
    EXPECT_NEAR(curve.SamplePosition(0.3f).z, -0.05f, 1e-6f) << "keys sorted, then linear";
    EXPECT_NEAR(curve.SampleRotation(0.2f).eulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(curve.SampleRotation(5).eulerAngles().y, 90, 1e-3f) << "held after the last key";
}

TEST_F(AnimationClipFileTest, DamagedFilesAreRefusedWithFileAndPlace) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Places are given as paths into the JSON with indices from 0. The two huge lengths fail at
    // different stages: 1e999 does not fit a double and is refused by the JSON parser, while 1e300
    // parses but is too large for the float that holds a length.
    const Case cases[] = {
        {"{\"curves\": [", "not JSON"},
        {"[1, 2]", "at /: expected an object, found an array [1,2]"},
        {R"({"name": 3})", "at /name: expected a string, found a number 3"},
        {R"({"length": -1})", "at /length: expected a finite number >= 0, found a number -1"},
        {R"({"length": 1e999})", "not JSON: number overflow"},
        {R"({"length": 1e300})", "at /length: expected a finite number >= 0"},
        {R"({"wrapMode": "Sometimes"})", "at /wrapMode: expected \"Once\""},
        {R"({"curves": [{"position": []}]})", "at /curves/0: expected a member \"path\""},
        {R"({"curves": [{"path": "A", "position": [{"time": -1, "value": [0, 0, 0]}]}]})",
         "at /curves/0/position/0/time: expected a finite number >= 0"},
        {R"({"curves": [{"path": "A", "rotation": [{"time": 0, "value": [0, 0]}]}]})",
         "at /curves/0/rotation/0/value: expected [x, y, z], found an array [0,0]"},
        {R"({"curves": [{"path": "A", "position": [{"time": 0, "value": [0, "up", 0]}]}]})",
         "at /curves/0/position/0/value/1: expected a number, found a string \"up\""},
    };
    for (const Case& c : cases) {
        Write("Bad.json", c.text);
        // Each case uses the same path, so the cache is emptied to make sure this text is read and
        // not the result of an earlier load.
        AssetCache::Clear();
        AssetRef<AnimationClip> clip;
        std::string error;
        EXPECT_FALSE(clip.SetPath("animations/Bad.json", error)) << c.text;
        EXPECT_THAT(error,
                    ::testing::HasSubstr(folder.filename().string() + "/animations/Bad.json: "))
            << "named under the assets folder: " << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.says)) << c.text;
        // The JSON library puts an identifier of its own in front of its messages, and that must
        // not reach the person who edits the clip.
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("json.exception"))) << c.text;
        // A failed SetPath leaves the reference empty.
        EXPECT_FALSE(clip);
    }
    AssetRef<AnimationClip> missing;
    std::string error;
    EXPECT_FALSE(missing.SetPath("animations/None.json", error));
    EXPECT_THAT(error, ::testing::HasSubstr("None.json: no such file"));
}

}  // namespace

namespace {

// Counts the clip events that reach it through its one operation.
class EventCounter : public Behaviour {
public:
    static void Operations(OperationList<EventCounter>& operations) {
        // The name given here is what the function name of a clip event is matched against.
        operations.Add("Step", &EventCounter::Step);
    }
    void Step() { ++calls; }
    int calls = 0;
};

// A one-second clip with its event at `at`, played at 60 frames a second for `seconds`.
TEST_F(AnimationTest, ClipEventsCallTheirOperationOncePerPass) {
    struct Case {
        WrapMode mode;
        float at;
        float seconds;
        int calls;
    };
    ComponentRegistry::Instance().Register<EventCounter>("EventCounter");
    auto* counter = animation->gameObject()->AddComponent<EventCounter>();
    int clipNumber = 0;
    // Loop with its event at 0.5 fires at 0.5, 1.5 and 2.5 s within 3.1 s, and with its event at 0
    // at 0, 1 and 2 s within 2.1 s. An event at the very start or the very end of a Once clip
    // fires exactly once. ClampForever keeps counting time past the end but passes its event a
    // single time.
    for (const Case c : {Case{WrapMode::Once, 0.5f, 0.4f, 0}, Case{WrapMode::Once, 0.5f, 2, 1},
                         Case{WrapMode::Once, 0, 0.1f, 1}, Case{WrapMode::Once, 1, 1.5f, 1},
                         Case{WrapMode::Loop, 0.5f, 3.1f, 3}, Case{WrapMode::Loop, 0, 2.1f, 3},
                         Case{WrapMode::ClampForever, 0.5f, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.at);
        // Each case needs a new clip name, because the player refuses a second clip of a name it
        // already has. The clips have events and no curves, so the arm stays out of it.
        auto clip =
            std::make_shared<AnimationClip>("Clip" + std::to_string(clipNumber++), 1.0f, c.mode);
        clip->AddEvent(c.at, "Step");
        animation->AddClip(AssetRef<AnimationClip>("test/" + clip->name, clip));
        // Reset before Play, so that an event at time 0 is counted no matter whether it fires
        // during Play or in the first frame.
        counter->calls = 0;
        animation->Play(clip->name);
        // Rounded, since a float product just below a whole number would lose a frame if it were
        // cut off.
        Frames(static_cast<int>(std::lround(c.seconds * 60)));
        EXPECT_EQ(counter->calls, c.calls);
        animation->Stop();
    }
}

TEST_F(AnimationTest, AClipEventNothingAnswersIsReportedOnce) {
    auto clip = std::make_shared<AnimationClip>("Wave", 0.5f, WrapMode::Loop);
    clip->AddEvent(0.25f, "Nobody");
    animation->AddClip(AssetRef<AnimationClip>("test/Wave", clip));
    animation->Play("Wave");
    Log::Clear();
    // 120 frames are 2 s, four passes of a 0.5 s loop. The event comes due four times and is
    // reported once.
    Frames(120);
    EXPECT_TRUE(Log::Contains("clip event 'Nobody'"));
    EXPECT_EQ(Log::CountContaining("clip event 'Nobody'"), 1u);
}

TEST(AnimationClipEvents, FileEventsAreReadInTimeOrderAndBadOnesNamed) {
    std::string error;
    // Parse takes the text itself, so no file or fixture is needed; the path serves to name the
    // clip's source in errors. The clip has no "curves" member, which is allowed. B at 0.8 s is
    // written before A at 0.2 s and must come out after it.
    auto clip = AnimationClip::Parse(
        R"({"length": 1, "events": [{"time": 0.8, "function": "B"}, {"time": 0.2, "function": "A"}]})",
        "animations/Door.json", error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].function, "A");
    EXPECT_FLOAT_EQ(clip->events()[1].time, 0.8f);
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c :
         {Case{R"({"events": {}})", "at /events: expected an array"},
          Case{R"({"events": [{"time": 1}]})", "at /events/0: expected a member \"function\""},
          Case{R"({"events": [{"time": -1, "function": "A"}]})",
               "at /events/0/time: expected a finite number >= 0"},
          Case{R"({"events": [{"time": 0, "function": ""}]})",
               "at /events/0/function: expected an operation name"}}) {
        EXPECT_FALSE(AnimationClip::Parse(c.text, "animations/Door.json", error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr("animations/Door.json")) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.says)) << c.text;
    }
}

}  // namespace
