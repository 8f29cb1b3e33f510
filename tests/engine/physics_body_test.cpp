/*
 * Steps rigid bodies through the physics world and checks their velocities and poses against
 * figures worked out by hand. Ball() builds an object with a sphere collider and a body; a test
 * then sets fields or applies forces, advances with Steps() and reads the result from the body or
 * its transform. The explosion and ray tests take no step: they call Physics::SyncTransforms after
 * placing their first objects and read the outcome at once.
 */
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // s, the default fixed step

// A unit ball, 1 kg unless told otherwise, with gravity off so only what the test does acts.
class PhysicsBodyTest : public PhysicsTest {
protected:
    Rigidbody* Ball(const std::string& name, Vector3 position, float mass = 1,
                    bool gravity = false) {
        GameObject* object = Object(name, position);
        // The surface lies 0.5 m from the object's position; the distances in the explosion test
        // rely on it.
        object->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* body = object->AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = gravity;
        return body;
    }
};

TEST_F(PhysicsBodyTest, GravityPullsFreeBodiesOnlyAndTheStepWritesTheirPoseBack) {
    Rigidbody* falling = Ball("Falling", {0, 10, 0}, 1, true);
    Rigidbody* floating = Ball("Floating", {5, 10, 0});
    Rigidbody* held = Ball("Held", {10, 10, 0}, 1, true);
    held->isKinematic = true;
    // 50 steps of 0.02 s make one second.
    Steps(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f) << "one second of gravity";
    // Exact free fall is 4.905 m. Summed over 50 steps it is 4.81 or 5.00 m, depending on whether
    // position or velocity is advanced first, and the 4.8 m bound allows both.
    EXPECT_LT(falling->transform()->position().y, 10 - 4.8f);
    EXPECT_EQ(floating->transform()->position(), (Vector3{5, 10, 0}));
    EXPECT_EQ(held->transform()->position(), (Vector3{10, 10, 0}));

    // Gravity is set for the whole physics world, not for one body, so the test puts it back at
    // its end.
    Physics::SetGravity({0, 0, 0});
    falling->SetVelocity({0, 0, 0});
    const Vector3 stopped = falling->transform()->position();
    Steps(5);
    EXPECT_EQ(falling->transform()->position(), stopped);
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(PhysicsBodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    // A 2 kg ball pushed with 10 along x for one step.
    struct Case {
        ForceMode mode;
        float expected;  // m/s afterwards
    };
    // In numbers: a force gives 10 / 2 * 0.02 = 0.1 m/s, an acceleration ignores the mass and
    // gives 0.2, an impulse ignores the step length and gives 5, a velocity change ignores both
    // and gives 10.
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * kStep},
        {ForceMode::Acceleration, 10 * kStep},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    float y = 0;
    for (const Case& c : cases) {
        // Earlier balls stay in the scene, so each new one starts 5 m higher and cannot touch
        // them.
        Rigidbody* ball = Ball("Ball", {0, y += 5, 0}, 2);
        ball->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(ball->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(ball->velocity().x, c.expected, 1e-4f) << "a force lasts one step";
    }

    Rigidbody* pushed = Ball("Pushed", {0, 50, 0}, 2);
    pushed->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(pushed->velocity(), (Vector3{2, 0, 0})) << "an impulse shows at once";
}

TEST_F(PhysicsBodyTest, DragSlowsAndTorqueTurnsUnlessRotationIsFrozen) {
    Rigidbody* sliding = Ball("Sliding", {0, 0, 0});
    sliding->drag = 2;
    sliding->SetVelocity({10, 0, 0});
    Steps(1);
    // The drag divides: 10 / 1.04 = 9.615. Multiplying by 1 - 0.04 would give 9.6, outside the
    // tolerance.
    EXPECT_NEAR(sliding->velocity().x, 10 / (1 + 2 * kStep), 1e-3f);

    Rigidbody* spinning = Ball("Spinning", {0, 10, 0});
    Rigidbody* frozen = Ball("Frozen", {0, 20, 0});
    frozen->freezeRotation = true;
    for (Rigidbody* body : {spinning, frozen}) {
        // Without angular drag the 1 rad/s set below should last through all the steps.
        body->angularDrag = 0;
        body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    }
    Steps(10);
    EXPECT_NEAR(spinning->angularVelocity().y, 1, 1e-4f);
    // 10 steps at 1 rad/s are 0.2 rad, about 11.5 degrees, well clear of the 5 asked for.
    EXPECT_GT(Quaternion::Angle(spinning->transform()->rotation(), Quaternion::identity()), 5);
    EXPECT_EQ(frozen->angularVelocity(), Vector3::zero());
    EXPECT_LT(Quaternion::Angle(frozen->transform()->rotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(PhysicsBodyTest, AnExplosionPushesAwayFromItsCentreWithFalloffOverTheRadius) {
    // Balls east of the centre at growing distances; the radius is 5 m.
    Rigidbody* near = Ball("Near", {1.5f, 0, 0});      // surface 1 m away
    Rigidbody* middle = Ball("Middle", {3.5f, 0, 0});  // 3 m
    Rigidbody* far = Ball("Far", {6.5f, 0, 0});        // 6 m: outside
    Rigidbody* west = Ball("West", {0, 0, -3.5f});
    Physics::SyncTransforms();
    for (Rigidbody* body : {near, middle, far, west}) {
        body->AddExplosionForce(100, Vector3::zero(), 5, 0, ForceMode::Impulse);
    }
    // The push fades in a straight line with the distance to the surface, not to the middle of the
    // ball: 1 m of 5 leaves 80, 3 m leaves 40. At 1 kg the impulse equals the velocity.
    EXPECT_NEAR(near->velocity().x, 100 * (1 - 1 / 5.0f), 0.01f);
    EXPECT_NEAR(middle->velocity().x, 100 * (1 - 3 / 5.0f), 0.01f);
    EXPECT_EQ(far->velocity(), Vector3::zero());
    EXPECT_NEAR(west->velocity().z, -40, 0.01f) << "away from the centre on every side";
    EXPECT_NEAR(near->velocity().y, 0, 1e-4f);

    Rigidbody* lifted = Ball("Lifted", {0, 10, 2.5f});
    lifted->AddExplosionForce(100, {0, 10, 0}, 5, 3, ForceMode::Impulse);
    EXPECT_GT(lifted->velocity().y, 0) << "the upward modifier lifts a body level with the blast";
    EXPECT_GT(lifted->velocity().z, 0);
}

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsAndKinematicBodiesFollowMovePosition) {
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    ball->SetVelocity({1, 0, 0});
    Steps(1);
    ball->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().y, 5, 1e-5f);
    // The first step's 0.02 m was overwritten by the teleport to x = 0, so just the second step's
    // travel is left.
    EXPECT_NEAR(ball->transform()->position().x, 1 * kStep, 1e-5f) << "keeps its velocity";

    Rigidbody* platform = Ball("Platform", {0, 20, 0});
    platform->isKinematic = true;
    Steps(1);
    platform->MovePosition({1, 20, 0});
    Steps(1);
    EXPECT_EQ(platform->transform()->position(), (Vector3{1, 20, 0}));
    // MovePosition counts as motion: 1 m within one 0.02 s step is 50 m/s.
    EXPECT_NEAR(platform->velocity().x, 1 / kStep, 1e-2f);
    platform->transform()->SetPosition({9, 20, 0});
    Steps(1);
    EXPECT_EQ(platform->velocity(), Vector3::zero()) << "setting the transform teleports it";
}

TEST_F(PhysicsBodyTest, AReloadedSceneRunsTheSameAgain) {
    // Crates tumbling onto each other and the ground, run twice from a fresh load.
    auto run = [this] {
        Load([](Scene& level) {
            GameObject* ground = level.CreateHeldObject("Ground");
            ground->transform()->SetPosition({0, -0.5f, 0});
            // One metre thick and centred at y = -0.5, so its top is at y = 0.
            ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
            for (int i = 0; i < 5; ++i) {
                GameObject* crate = level.CreateHeldObject("Crate");
                // Each crate is 1.1 m above the last and shifted sideways and tilted, so the stack
                // falls over and makes many contacts.
                crate->transform()->SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.2f * i});
                crate->transform()->SetRotation(Quaternion::Euler(10.0f * i, 20.0f * i, 0));
                crate->AddComponent<BoxCollider>();
                crate->AddComponent<Rigidbody>();
            }
        });
        Steps(120);
        std::vector<Vector3> poses;
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
            poses.push_back(body->transform()->position());
            poses.push_back(body->transform()->eulerAngles());
        }
        return poses;
    };
    const std::vector<Vector3> first = run();
    // Five crates with a position and angles each; the ground has no body and is not listed.
    EXPECT_EQ(first.size(), 10u);
    // Compared without tolerance, so both the simulation and the order in which the bodies are
    // found must repeat exactly.
    EXPECT_EQ(run(), first);
}

TEST_F(PhysicsBodyTest, ARayNamesTheChildColliderOfABodyItHits) {
    Rigidbody* body = Ball("Body", {0, 0, 10});
    GameObject* head = Object("Head", {0, 2, 10}, body->transform());
    auto* headCollider = head->AddComponent<SphereCollider>();
    headCollider->radius = 0.25f;
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider, headCollider);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(headCollider->attachedRigidbody(), body);
    // The head's centre is 10 m along the ray and its radius is 0.25 m: 10 - 0.25 = 9.75.
    EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
    // At y = 0 this ray passes below the head, whose lowest point is y = 1.75, and meets the
    // body's own sphere.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider, body->GetComponent<SphereCollider>());
}

TEST_F(PhysicsBodyTest, ABadMassIsReportedOnceAndTheBodyKeepsItsLastGoodOne) {
    Rigidbody* ball = Ball("Heavy", {0, 0, 0}, 2);
    // A step with the valid mass of 2 comes first, so there is a good value to fall back on.
    Steps(1);
    ball->mass = -1;
    Steps(3);
    EXPECT_EQ(Log::CountContaining("Heavy: Rigidbody mass -1"), 1u);
    ball->AddForce({2, 0, 0}, ForceMode::Force);
    ball->AddForce({NAN, 0, 0});
    Steps(1);
    // 2 / 2 * 0.02 = 0.02 m/s shows that the mass of 2 is still in use, and that the NaN force was
    // dropped without spoiling the valid one added before it.
    EXPECT_NEAR(ball->velocity().x, 2 / 2.0f * kStep, 1e-5f);
    EXPECT_TRUE(Log::Contains("Heavy: Rigidbody force that is not a number ignored"));
}

}  // namespace
