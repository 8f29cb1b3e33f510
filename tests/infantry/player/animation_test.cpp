/*
 * Checks how the third-person body picks its clips from the motor's stance and movement flags, the
 * held keys or move command, and the weapon in hand. The fixture hangs a body with a clip player
 * and a CharacterAnimation under the soldier and gives both the same named clips, so tests can
 * compare plain names. A test sets flags or weapon first, runs frames, then reads back
 * animationSyncHelper for the body clip, animationType for the kind of movement and
 * animationForHands for the arms. Those strings outlive a frame that chooses nothing, which some
 * tests rely on and others must clear away.
 */
#include <memory>
#include <string>

#include "BodyFixture.h"
#include "engine/animation/Animation.h"
#include "infantry/player/CharacterAnimation.h"

using namespace engine;

namespace {

// Clips are built as WrapMode::Once, so a Loop found on a clip's state later shows that the mode
// was changed after it was made.
AssetRef<AnimationClip> Clip(const std::string& name) {
    return AssetRef<AnimationClip>("test/" + name,
                                   std::make_shared<AnimationClip>(name, 1, WrapMode::Once));
}

// The third-person body under the soldier's root with every clip of the record on its clip
// player, each clip named after its field.
class AnimationTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        // The order fixes the index that Weapon() and Select() take: 0 is the MP5, 1 the Colt, 2
        // the Knife and 3 the Rocket.
        Arm({"MP5", "Colt", "Knife", "Rocket"});
        body = Object("Body", {}, soldier->transform());
        clips = body->AddComponent<Animation>();
        // Nothing may start by itself, or IsPlaying could be true for a clip the record did not
        // choose.
        clips->playAutomatically = false;
        record = body->AddComponent<CharacterAnimation>();
        animations& a = record->Animations;
        // Each pair ties a field's address to that field's name, so one loop hands the same asset
        // to the record and to the clip player. A field without a pair stays empty here, and an
        // empty clip ends the frame's work once it is chosen, as the jumpPose test shows.
        for (auto [field, name] :
             {std::pair{&a.jumpPose, "jumpPose"}, {&a.stayIdle, "stayIdle"},
              {&a.crouchIdle, "crouchIdle"},      {&a.proneIdle, "proneIdle"},
              {&a.walkFront, "walkFront"},        {&a.walkBack, "walkBack"},
              {&a.walkLeft, "walkLeft"},          {&a.walkRight, "walkRight"},
              {&a.runFront, "runFront"},          {&a.crouchFront, "crouchFront"},
              {&a.crouchLeft, "crouchLeft"},      {&a.crouchRight, "crouchRight"},
              {&a.crouchBack, "crouchBack"},      {&a.proneFront, "proneFront"},
              {&a.proneLeft, "proneLeft"},        {&a.proneRight, "proneRight"},
              {&a.proneBack, "proneBack"},        {&a.pistolIdle, "pistolIdle"},
              {&a.knifeIdle, "knifeIdle"},        {&a.gunIdle, "gunIdle"}}) {
            *field = Clip(name);
            clips->AddClip(*field);
        }
        // The Rocket joins none of the three groups; the hands test needs such a weapon to see the
        // last pose stay.
        record->twoHandedWeapons = {Weapon(0)};
        record->pistols = {Weapon(1)};
        record->knivesNades = {Weapon(2)};
    }

    // One frame with the keys held ('w', 'a', ...), after a frame that lets go of the last.
    void FrameHolding(const std::string& keys) {
        // Without this frame, keys of the previous call could still count. After "wa" a call with
        // "a" would then see W as well and pick walkFront instead of walkLeft.
        Steps(1);
        for (char key : keys) {
            Input::PressKey(key);
        }
        Steps(1);
        // The release comes after the step, so the keys are down for the whole frame whose result
        // the test reads.
        for (char key : keys) {
            Input::ReleaseKey(key);
        }
    }

    GameObject* body = nullptr;
    Animation* clips = nullptr;
    CharacterAnimation* record = nullptr;
};

TEST_F(AnimationTest, StartFindsTheMotorAndTheHolderAndLoopsTheMovementClips) {
    Steps(1);
    EXPECT_EQ(record->fpsController.get(), motor);
    EXPECT_EQ(record->weaponManager.get(), manager);
    for (const char* looped : {"stayIdle", "walkFront", "runFront", "crouchBack", "proneIdle"}) {
        EXPECT_EQ(clips->State(looped)->wrapMode, WrapMode::Loop) << looped;
    }
    // The jump pose and the hand poses keep the mode that Clip() gave them.
    for (const char* kept : {"jumpPose", "gunIdle", "pistolIdle", "knifeIdle"}) {
        EXPECT_EQ(clips->State(kept)->wrapMode, WrapMode::Once) << kept;
    }
}

// Forward and back beat the sides: "wa" gives walkFront and "as" gives walkBack, so a side clip
// needs its key without those two. For a standing soldier the air beats walking, hence jumpPose
// with W held.
TEST_F(AnimationTest, StanceAndMovementChooseTheClip) {
    struct Case {
        bool crouch, prone, walking, running, grounded;
        const char* keys;
        const char* clip;
        const char* type;  // animationType after the frame ("" untouched)
    };
    const Case cases[] = {
        {false, false, false, false, true, "", "stayIdle", ""},
        {false, false, true, false, true, "w", "walkFront", "Walking"},
        {false, false, true, false, true, "wa", "walkFront", "Walking"},
        {false, false, true, false, true, "a", "walkLeft", "Walking"},
        {false, false, true, false, true, "d", "walkRight", "Walking"},
        {false, false, true, false, true, "s", "walkBack", "Walking"},
        {false, false, true, false, true, "as", "walkBack", "Walking"},
        {false, false, true, true, true, "w", "runFront", "Running"},
        {false, false, true, false, false, "w", "jumpPose", ""},
        {true, false, false, false, true, "", "crouchIdle", "Crouch"},
        {true, false, true, false, true, "w", "crouchFront", "Crouch"},
        {true, false, true, false, true, "a", "crouchLeft", "Crouch"},
        {true, false, true, false, true, "ds", "crouchBack", "Crouch"},
        {true, false, true, false, false, "d", "crouchRight", "Crouch"},  // crouched ignores air
        {false, true, false, false, true, "", "proneIdle", "Prone"},
        {false, true, true, false, true, "w", "proneFront", "Prone"},
        {false, true, true, false, true, "a", "proneLeft", "Prone"},
        {false, true, true, false, true, "d", "proneRight", "Prone"},
        {false, true, true, false, true, "s", "proneBack", "Prone"},
        {true, true, false, false, true, "", "crouchIdle", "Crouch"},  // crouch wins
    };
    for (const Case& c : cases) {
        // Standing idle and the jump leave animationType alone, so the value of the row before
        // must go. Otherwise the jump row would still read "Running" from the runFront row above
        // it.
        record->animationType.clear();
        Stance(c.crouch, c.prone);
        Moving(c.walking, c.running, c.grounded);
        FrameHolding(c.keys);
        // The recorded name and the clip player are checked separately, since a name could be
        // stored without the clip being played.
        EXPECT_EQ(record->animationSyncHelper, c.clip) << c.clip << " " << c.keys;
        EXPECT_TRUE(clips->IsPlaying(c.clip)) << c.clip;
        EXPECT_EQ(record->animationType, c.type) << c.clip << " " << c.keys;
    }
}

// The arrows, the stick and a gamepad reach the body through the frame's move command.
TEST_F(AnimationTest, TheMoveCommandPicksTheClipsAsTheKeysDo) {
    struct Case {
        Vector2 move;
        const char* clip;
    };
    Moving(true);
    // The 0.05 row comes after a left move and still expects walkLeft: so small a push to the
    // right picks no clip and the old one stays. A move of (1, -1) goes back, not right, as it
    // does with keys.
    for (const Case& c :
         {Case{{0, 1}, "walkFront"}, Case{{-0.5f, 0}, "walkLeft"}, Case{{0.05f, 0}, "walkLeft"},
          Case{{1, -1}, "walkBack"}, Case{{0.8f, 0}, "walkRight"}}) {
        game::PlayerCommand::Current().move = c.move;
        Steps(1);
        EXPECT_EQ(record->animationSyncHelper, c.clip) << c.move.x << " " << c.move.y;
    }
}

TEST_F(AnimationTest, MovingWithNoMatchingKeyKeepsTheClipThatPlays) {
    Moving(true);
    FrameHolding("w");
    // No key and a key without a direction are treated alike: the motor still says walking, so the
    // type is written again while the clip stays.
    for (const char* keys : {"", "x"}) {
        FrameHolding(keys);
        EXPECT_EQ(record->animationSyncHelper, "walkFront") << keys;
        EXPECT_EQ(record->animationType, "Walking");
    }
    // The type follows the motor's flags and the clip follows the direction, so here the type
    // turns to "Running" while the clip is still the one from walking.
    Moving(true, true);
    FrameHolding("a");  // running picks only the forward clip
    EXPECT_EQ(record->animationSyncHelper, "walkFront");
    EXPECT_EQ(record->animationType, "Running");
}

TEST_F(AnimationTest, HandsPoseFollowsTheWeaponGroupAndProneHidesTheHands) {
    Select(0);
    Steps(1);
    EXPECT_EQ(record->activeWeapon, "MP5");
    EXPECT_EQ(record->animationForHands, "gunIdle");
    Select(1);
    Steps(1);
    EXPECT_EQ(record->animationForHands, "pistolIdle");
    Select(2);
    Steps(1);
    EXPECT_EQ(record->animationForHands, "knifeIdle");
    Select(3);  // in no group: the last pose stays
    Steps(1);
    EXPECT_EQ(record->activeWeapon, "Rocket");
    EXPECT_EQ(record->animationForHands, "knifeIdle");
    // The MP5 alone would give gunIdle, so prone is what decides here. "Null" is an ordinary
    // string that stands for no hands pose.
    Select(0);
    Stance(false, true);
    Steps(1);
    EXPECT_EQ(record->animationForHands, "Null");
}

TEST_F(AnimationTest, NothingInHandKeepsTheWeaponNameAndTheHandsPose) {
    Select(1);
    Steps(1);
    // An empty hand is skipped rather than shown as a pose, so both strings keep what the Colt
    // wrote one frame earlier.
    manager->SelectedWeapon = nullptr;
    Steps(1);
    EXPECT_EQ(record->activeWeapon, "Colt");
    EXPECT_EQ(record->animationForHands, "pistolIdle");
}

TEST_F(AnimationTest, AnUnsetClipIsReportedOnceAndEndsTheFramesWork) {
    // Emptying the record's field is enough, even though the clip player still holds the clip
    // under that name.
    record->Animations.jumpPose = {};
    Select(0);
    // Standing and not grounded makes every one of the five frames choose the missing jump pose;
    // one log line for five frames shows that the report is not repeated.
    Moving(false, false, false);
    Log::Clear();
    Steps(5);
    EXPECT_EQ(record->animationSyncHelper, "");
    EXPECT_EQ(record->animationForHands, "gunIdle") << "from the start, not from the frames";
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("Animations.jumpPose"));
}

}  // namespace
