/*
 * Drives a capsule character through CharacterController::Move and checks where it ends up, what
 * its collision flags say and which hits it reports. Obstacles are placed on flat ground, the
 * walker is pressed down once to settle, and a loop of moves then walks it. Moves take effect at
 * once without a physics step; Steps is run to clear away a finished case or to let bodies and
 * triggers react. Tests that loop over cases destroy their obstacle and walker at the end of a
 * round, so the next one starts on bare ground.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Keeps what the capsule reports touching.
class HitLog : public Behaviour {
public:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
    void OnTriggerEnter(Collider* other) override { entered.push_back(other); }
    std::vector<ControllerColliderHit> hits;
    std::vector<Collider*> entered;
};

// A 2 m capsule of radius 0.5 whose object stands at its feet, on flat ground at y = 0.
class CharacterTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
    }

    CharacterController* Walker(Vector3 feet) {
        GameObject* object = Object("Walker", feet);
        auto* controller = object->AddComponent<CharacterController>();
        // Half of the 2 m height, which puts the object's origin at the capsule's lowest point;
        // Feet relies on this when it returns the plain object position.
        controller->center = {0, 1, 0};
        log = object->AddComponent<HitLog>();
        return controller;
    }

    // Walks `count` times by `step` along the ground, pressed down like gravity does.
    static void Walk(CharacterController& walker, Vector3 step, int count) {
        for (int i = 0; i < count; ++i) {
            // The small push down makes a move end against the ground, so isGrounded and the Below
            // flag tell about the ground and not about a purely level move.
            walker.Move(step + Vector3{0, -0.05f, 0});
        }
    }

    static Vector3 Feet(const CharacterController& walker) {
        return walker.transform()->position();
    }

    // Its feet rest on ground whose top is at `top`: on it or within the skin above it (it keeps
    // the gap it came down with).
    static void ExpectStandingOn(const CharacterController& walker, float top,
                                 const std::string& name) {
        EXPECT_GE(Feet(walker).y, top - 1e-3f) << name;
        EXPECT_LE(Feet(walker).y, top + walker.skinWidth + 1e-3f) << name;
    }

    // Belongs to the walker made last: Walker points it at a fresh, empty log, and it must not be
    // read once that walker is destroyed.
    HitLog* log = nullptr;
};

TEST_F(CharacterTest, GroundedOnTheGroundWithItsNormalAndNotInTheAir) {
    CharacterController* walker = Walker({0, 0.3f, 0});
    EXPECT_EQ(walker->Move({0, -0.5f, 0}), CollisionFlags::Below);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 0.005f) << "a skin above the ground";
    ASSERT_EQ(log->hits.size(), 1u);
    const ControllerColliderHit& hit = log->hits[0];
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_EQ(hit.controller, walker);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.moveDirection.y, -1, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0, 0.01f);
    EXPECT_EQ(walker->Move({0, -0.01f, 0}), CollisionFlags::Below) << "stays grounded";
    // Even a move of almost nothing, or of exactly nothing, must still find the ground under the
    // capsule, or a standing character would flicker between grounded and airborne.
    EXPECT_EQ(walker->Move({1e-7f, 0, 0}), CollisionFlags::Below) << "a move too short to sweep";
    EXPECT_EQ(walker->Move(Vector3::zero()), CollisionFlags::Below);

    // Set far above the ground by hand, so the grounded state of the earlier moves must not carry
    // over into the next one.
    walker->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(walker->Move({0, -0.1f, 0}), CollisionFlags::None);
    EXPECT_FALSE(walker->isGrounded());
    EXPECT_NEAR(Feet(*walker).y, 4.9f, 1e-4f) << "a move through the air goes all the way";
}

TEST_F(CharacterTest, ClimbsStepsUpToItsStepOffsetOnly) {
    struct Case {
        float stepHeight;  // m; the step offset is 0.3
        bool climbs;
    };
    // The heights 0.29 and 0.45 lie on either side of the offset. The latter is also lower than
    // the capsule's radius of 0.5, so it meets the round bottom and not the straight side.
    for (const Case c :
         {Case{0.2f, true}, Case{0.29f, true}, Case{0.45f, false}, Case{0.8f, false}}) {
        BoxCollider* step = Box("Step", {3, c.stepHeight / 2, 0}, {2, c.stepHeight, 4});
        CharacterController* walker = Walker({0, 0, 0});
        // No physics step runs between placing the box and walking, so its transform is handed to
        // physics by hand.
        Physics::SyncTransforms();
        walker->Move({0, -0.1f, 0});
        // The step's near face is at x = 2 and its far edge at x = 4, so a walker that climbs ends
        // on top and has not walked off the other side.
        Walk(*walker, {0.1f, 0, 0}, 40);  // 4 m forwards
        if (c.climbs) {
            EXPECT_GT(Feet(*walker).x, 3) << c.stepHeight;
            ExpectStandingOn(*walker, c.stepHeight, std::to_string(c.stepHeight));
        } else {
            // Held where the capsule's round bottom meets the step's edge, on the ground.
            EXPECT_LT(Feet(*walker).x, 2 - 0.4f) << c.stepHeight;
            ExpectStandingOn(*walker, 0, std::to_string(c.stepHeight));
        }
        EXPECT_TRUE(walker->isGrounded()) << c.stepHeight;
        Destroy(step->gameObject());
        Destroy(walker->gameObject());
        // Runs a frame so that the destroyed step and walker are gone before the next case puts
        // its own in the same place.
        Steps(1);
    }
}

// What a motor on stairs does: walks along x by `stride` each move, pushed down by `pressDown`,
// with a step offset of 0.4.
struct StairWalk {
    float pressDown;  // m each move: 0, a little gravity, or the step offset to keep to the ground
    float stride;     // m each move: 2 to 6 m/s at 1/120 to 1/10 s
};

// The extremes matter here: 0.017 is 2 m/s at 1/120 s, which meets a riser in tiny moves, while
// 0.6 is 6 m/s at 1/10 s and longer than a whole tread of 0.5 m.
constexpr StairWalk kStairWalks[] = {
    {0, 0.05f}, {0.4f, 0.05f}, {0.4f, 0.017f}, {0.05f, 0.3f}, {0.4f, 0.6f}};

std::string Describe(const StairWalk& walk, float size) {
    return std::to_string(size) + " m, press " + std::to_string(walk.pressDown) + ", stride " +
           std::to_string(walk.stride);
}

TEST_F(CharacterTest, WalksUpStairsUnderItsStepOffsetWhateverItsPressDown) {
    constexpr int kSteps = 5;
    constexpr float kTread = 0.5f;  // m; the first riser stands at x = 1
    // The highest rise stays just below the walker's step offset of 0.4 set further down.
    for (const float rise : {0.15f, 0.3f, 0.38f}) {
        for (const StairWalk& walk : kStairWalks) {
            const std::string name = Describe(walk, rise);
            std::vector<GameObject*> stairs;
            // The steps are solid blocks standing on the ground. With a rise of 0.3, step i = 2
            // covers x from 2 to 2.5 and has its top at 0.9.
            for (int i = 0; i < kSteps; ++i) {
                const float top = rise * (i + 1);
                stairs.push_back(
                    Box("Step", {1 + kTread * (i + 0.5f), top / 2, 0}, {kTread, top, 4})
                        ->gameObject());
            }
            // One rise above the last step. The landing covers x from 3.5 to 7.5, so a walk of
            // about 6 m ends on it.
            const float landing = rise * (kSteps + 1);
            stairs.push_back(
                Box("Landing", {1 + kTread * kSteps + 2, landing / 2, 0}, {4, landing, 4})
                    ->gameObject());
            CharacterController* walker = Walker({0, 0, 0});
            walker->stepOffset = 0.4f;
            Physics::SyncTransforms();
            walker->Move({0, -0.1f, 0});
            int airborne = 0;
            int steepGround = 0;  // moves whose ground, as a motor sees it, is too steep to walk
            for (float walked = 0; walked < 6; walked += walk.stride) {
                // Hits pile up over moves, so they are dropped here to judge the ground of a
                // single move.
                log->hits.clear();
                walker->Move({walk.stride, -walk.pressDown, 0});
                airborne += walker->isGrounded() ? 0 : 1;
                float groundY = 0;
                for (const ControllerColliderHit& hit : log->hits) {
                    // Takes the flattest surface met while moving down. On a step's edge both a
                    // slanted edge normal and the tread's upright one may be reported, and the
                    // tread should win.
                    groundY = hit.moveDirection.y < 0 ? std::max(groundY, hit.normal.y) : groundY;
                }
                // With a slope limit of 45 degrees the ground's normal.y must reach cos 45 =
                // 0.707. A move without a downward hit leaves groundY at 0 and counts as steep, so
                // even the walk with no press down has to report its ground.
                steepGround += groundY < std::cos(walker->slopeLimit * Math::Deg2Rad) ? 1 : 0;
            }
            EXPECT_GT(Feet(*walker).x, 1 + kTread * kSteps + 0.5f) << name;
            ExpectStandingOn(*walker, landing, name);
            EXPECT_EQ(airborne, 0) << name << ": grounded all the way up";
            EXPECT_EQ(steepGround, 0) << name << ": on a step's edge, its ground is the tread";
            stairs.push_back(walker->gameObject());
            for (GameObject* part : stairs) {
                Destroy(part);
            }
            Steps(1);
        }
    }
}

TEST_F(CharacterTest, AStepTooHighAWallAndASteepRampStopItWhateverItsPressDown) {
    struct Obstacle {
        const char* name;
        float degrees;  // of the face that rises from x = 1: 90 a riser or wall, else a ramp
        float height;   // m
        // For the ramp, a ball of radius 0.5 resting on the ground touches a 55 degree face at 0.5
        // * (1 - cos 55) / sin 55 = 0.26 m before x = 1, which is x = 0.74. For the wall it is 1 -
        // 0.5 less part of the skin.
        float reach;    // m, the farthest its feet get along x: where its side meets the face
    };
    // Coming down from a lift beside a low riser, it may end touching its face.
    for (const Obstacle o : {Obstacle{"riser", 90, 0.5f, 0.505f}, Obstacle{"wall", 90, 3, 0.45f},
                             Obstacle{"ramp", 55, 3, 0.75f}}) {
        for (const StairWalk& walk : kStairWalks) {
            std::string name = o.name;
            name.append(" ").append(Describe(walk, o.height));
            const float radians = o.degrees * Math::Deg2Rad;
            const Vector3 along{std::cos(radians), std::sin(radians), 0};
            // The outward normal of the face. At 90 degrees it is (-1, 0, 0), pointing back at the
            // walker, and the block's body lies 4 m deep behind it.
            const Vector3 up{-std::sin(radians), std::cos(radians), 0};
            // A block whose near face rises from (1, 0, 0); a ramp sinks its far part below ground.
            const float length = o.height / std::sin(radians);
            BoxCollider* block =
                Box(o.name, Vector3{1, 0, 0} + along * (length / 2) - up * 2, {length, 4, 20});
            block->transform()->SetRotation(Quaternion::Euler(0, 0, o.degrees));
            CharacterController* walker = Walker({0, 0, 0});
            walker->stepOffset = 0.4f;
            Physics::SyncTransforms();
            walker->Move({0, -0.1f, 0});
            for (float walked = 0; walked < 3; walked += walk.stride) {
                // Going as far sideways as forwards shows that the blocked part of a move is
                // dropped while the part along the face is kept; 3 m of z is walked and at least
                // 2.5 m must remain.
                walker->Move({walk.stride, -walk.pressDown, walk.stride});  // slanting into it
            }
            EXPECT_LT(Feet(*walker).x, o.reach) << name;
            ExpectStandingOn(*walker, 0, name + ": on the ground");
            EXPECT_GT(Feet(*walker).z, 2.5f) << name << ": slid along it";
            EXPECT_TRUE(walker->isGrounded()) << name;
            EXPECT_TRUE(HasAny(walker->collisionFlags(), CollisionFlags::Sides)) << name;
            Destroy(block->gameObject());
            Destroy(walker->gameObject());
            Steps(1);
        }
    }
}

TEST_F(CharacterTest, StopsAtAWallAndSlidesAlongIt) {
    Box("Wall", {2.5f, 1, 0}, {1, 2, 20});
    CharacterController* walker = Walker({0, 0, 0});
    Physics::SyncTransforms();
    // Both parts add up to 4 m. The wall's face at x = 2 cuts the first one short, and the second
    // must come through in full.
    Walk(*walker, {0.1f, 0, 0.1f}, 40);
    EXPECT_NEAR(Feet(*walker).x, 2 - 0.5f - walker->skinWidth, 0.01f) << "held at the wall";
    EXPECT_NEAR(Feet(*walker).z, 4, 0.05f) << "the motion along the wall is kept";
    EXPECT_EQ(walker->collisionFlags(), CollisionFlags::Sides | CollisionFlags::Below);
    bool wallSeen = false;
    for (const ControllerColliderHit& hit : log->hits) {
        if (hit.collider->name() == "Wall") {
            wallSeen = true;
            EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
            // Though the walk also presses down, the wall is reported with a level direction: the
            // sideways and downward parts of a move are swept apart.
            EXPECT_NEAR(hit.moveDirection.y, 0, 1e-5f);
        }
    }
    EXPECT_TRUE(wallSeen);
}

TEST_F(CharacterTest, WalksUpSlopesWithinItsLimitOnly) {
    struct Case {
        float degrees;  // the slope limit is 45
        bool climbs;
    };
    for (const Case c : {Case{25, true}, Case{40, true}, Case{60, false}}) {
        // A ramp whose surface rises along x from (1, 0, 0).
        const float radians = c.degrees * Math::Deg2Rad;
        const Vector3 along{std::cos(radians), std::sin(radians), 0};
        const Vector3 up{-std::sin(radians), std::cos(radians), 0};
        // The box's top face passes through (1, 0, 0) and runs from 1 m before that point to 9 m
        // beyond it, so the lower end is buried and leaves no lip to step over.
        BoxCollider* ramp = Box("Ramp", Vector3{1, 0, 0} + along * 4 - up * 0.5f, {10, 1, 4});
        ramp->transform()->SetRotation(Quaternion::Euler(0, 0, c.degrees));
        CharacterController* walker = Walker({0, 0, 0});
        Physics::SyncTransforms();
        walker->Move({0, -0.1f, 0});
        Walk(*walker, {0.1f, 0, 0}, 60);
        if (c.climbs) {
            // The walk covers about 5 m beyond the foot of the ramp, which at 25 degrees gives a
            // little over 2 m of height.
            EXPECT_GT(Feet(*walker).y, 1.5f) << c.degrees;
            EXPECT_TRUE(walker->isGrounded()) << c.degrees;
        } else {
            EXPECT_LT(Feet(*walker).y, 0.2f) << c.degrees;
            EXPECT_LT(Feet(*walker).x, 1) << c.degrees;
        }
        Destroy(ramp->gameObject());
        Destroy(walker->gameObject());
        Steps(1);
    }
}

TEST_F(CharacterTest, ItsSizeChangesAtRunTime) {
    Box("Beam", {3, 2, 0}, {1, 1, 4});   // underside at 1.5 m
    Box("Wall", {-3, 1, 0}, {1, 2, 4});  // face at x = -2.5
    CharacterController* walker = Walker({0, 0, 0});
    Physics::SyncTransforms();
    Walk(*walker, {0.1f, 0, 0}, 20);
    EXPECT_LT(Feet(*walker).x, 2) << "standing, it does not fit under the beam";
    // Height and centre have to change together. With the centre left at 1 m, a 1 m capsule would
    // hang between 0.5 and 1.5 m above the object's origin, and its feet would no longer be there.
    walker->height = 1;
    walker->center = {0, 0.5f, 0};
    Walk(*walker, {0.1f, 0, 0}, 10);
    EXPECT_NEAR(Feet(*walker).x, 3, 0.2f) << "crouched, it goes under";
    // Asks for 1 m up where less than 0.5 m is free, so the beam must stop it.
    EXPECT_EQ(walker->Move({0, 1, 0}), CollisionFlags::Above);
    EXPECT_NEAR(Feet(*walker).y, 1.5f - 1 - walker->skinWidth, 0.01f) << "head against the beam";

    walker->radius = 0.25f;
    // A walk of 8 m is more than the distance to the wall, so the wall and not the number of moves
    // decides where it ends.
    Walk(*walker, {-0.1f, 0, 0}, 80);
    EXPECT_NEAR(Feet(*walker).x, -2.5f + 0.25f + walker->skinWidth, 0.01f)
        << "the thinner capsule goes nearer the wall";
}

TEST_F(CharacterTest, ItPushesNothingAndTriggersSeeIt) {
    BoxCollider* crate = Box("Crate", {2, 0.5f, 0});
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    BoxCollider* zone = Box("Zone", {-3, 1, 0}, {2, 2, 2});
    zone->isTrigger = true;
    CharacterController* walker = Walker({0, 0, 0});
    // Lets physics take in the crate's body and the zone before the walker moves.
    Steps(1);
    Walk(*walker, {0.1f, 0, 0}, 20);
    EXPECT_NEAR(Feet(*walker).x, 1.5f - 0.5f - walker->skinWidth, 0.01f) << "blocked by the crate";
    EXPECT_LT(body->velocity().magnitude(), 1e-3f);
    bool crateSeen = false;
    for (const ControllerColliderHit& hit : log->hits) {
        crateSeen = crateSeen || (hit.collider == crate && hit.rigidbody == body);
    }
    EXPECT_TRUE(crateSeen) << "the motor that pushes learns of the crate's body";
    // Time for a push to show up as movement, in case the moves had left one on the crate's body.
    Steps(10);
    EXPECT_NEAR(crate->transform()->position().x, 2, 1e-3f);

    // Ends near x = -2, where the capsule of radius 0.5 reaches into the zone that begins there.
    // No step has run yet, so the overlap is not yet reported.
    Walk(*walker, {-0.1f, 0, 0}, 30);
    EXPECT_TRUE(log->entered.empty()) << "triggers report after the physics step";
    Steps(1);
    ASSERT_EQ(log->entered.size(), 1u);
    EXPECT_EQ(log->entered[0], zone);
}

}  // namespace
