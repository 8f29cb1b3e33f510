/*
 * Runs the character motor through physics steps and checks position, velocity and ground contact.
 * SetUp drops a capsule onto flat ground and lets it settle; the tests then write the motor's
 * input fields, advance the steps, 50 to the second, and read back what the motor made of them.
 */
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics_fixture.h"
#include "platform/CharacterMotor.h"

using namespace engine;
using platform::CharacterMotor;

namespace {

// The sniper's body: a motor on a 2 m capsule standing on flat ground, facing +z.
class CharacterMotorTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        GameObject* body = Object("Player", {0, 0.5f, 0});
        auto* capsule = body->AddComponent<CharacterController>();
        // Centred 1 m up on a 2 m capsule, so the object's position is at the feet.
        capsule->center = {0, 1, 0};
        capsule->skinWidth = 0.02f;
        motor = body->AddComponent<CharacterMotor>();
        // The fall of half a metre takes about 0.31 s at 10 m/s², some 16 of these steps.
        Steps(25);  // lands and settles
    }

    Vector3 Feet() const { return motor->transform()->position(); }

    CharacterMotor* motor = nullptr;
};

TEST_F(CharacterMotorTest, StandsOnTheGroundAtRest) {
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
    EXPECT_EQ(motor->velocity, Vector3::zero());
    Steps(10);
    EXPECT_NEAR(Feet().y, 0.02f, 0.005f) << "it does not sink or creep";
}

TEST_F(CharacterMotorTest, WalksAtTheTopSpeedOfEachDirectionTimesTheBoost) {
    struct Case {
        Vector3 direction;  // world; the body faces +z
        float boost;
        float speed;  // m/s expected
    };
    const Case cases[] = {
        {{0, 0, 1}, 1, 6},     // forwards
        {{0, 0, -1}, 1, 3},    // backwards
        {{1, 0, 0}, 1, 6},     // sideways
        {{0, 0, 1}, 2, 12},    // boosted
        {{0, 0, 0.5f}, 1, 3},  // half input, half speed
        {{0, 0, -1}, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        // Each case starts from the same place at rest, so speed from the one before cannot carry
        // over.
        motor->transform()->SetPosition({0, 0.02f, 0});
        motor->velocity = Vector3::zero();
        motor->inputMoveDirection = c.direction;
        motor->boostMultiplier = c.boost;
        Steps(50);  // a second: long enough to reach speed at 30 m/s²
        // Normalized because c.speed already holds the effect of half input: 0.5 forwards gives 1
        // * 3 m/s.
        const Vector3 expected = c.direction.normalized() * c.speed;
        EXPECT_NEAR(motor->velocity.x, expected.x, 1e-3f) << c.direction << " boost " << c.boost;
        EXPECT_NEAR(motor->velocity.z, expected.z, 1e-3f) << c.direction << " boost " << c.boost;
        EXPECT_NEAR(motor->velocity.y, 0, 1e-5f);
        EXPECT_TRUE(motor->grounded);
    }
}

TEST_F(CharacterMotorTest, AJumpPressLeavesTheGroundAndComesBackDown) {
    motor->inputJump = true;
    Steps(1);
    EXPECT_FALSE(motor->grounded);
    EXPECT_NEAR(motor->velocity.y, std::sqrt(2 * 1 * 10.0f), 1e-4f) << "the take-off speed";
    float highest = 0;
    // From sqrt(20), about 4.47 m/s, the flight lasts about 0.89 s or 45 steps, so 60 cover the
    // landing.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        highest = std::max(highest, Feet().y);
    }
    EXPECT_NEAR(highest, 1, 0.1f) << "the designer's jump height";
    EXPECT_TRUE(motor->grounded);
    Steps(20);
    EXPECT_TRUE(motor->grounded) << "holding the request does not jump again";
    // One step has to run with the request off, so that the motor can tell the next press from a
    // held one.
    motor->inputJump = false;
    Steps(1);
    motor->inputJump = true;
    Steps(1);
    EXPECT_FALSE(motor->grounded) << "a new press does";
}

TEST_F(CharacterMotorTest, AWallStopsItAndTheVelocityShowsIt) {
    Box("Wall", {0, 1, 2}, {10, 2, 1});
    Steps(1);
    motor->inputMoveDirection = {0, 0, 1};
    Steps(50);
    // The wall's near face is at 2 - 0.5 = 1.5 and the capsule reaches 0.5 m ahead, so its centre
    // stops short of z = 1.
    EXPECT_LT(Feet().z, 1.5f - 0.5f);
    EXPECT_NEAR(motor->velocity.z, 0, 1e-3f);
}

TEST_F(CharacterMotorTest, WithoutACapsuleItSaysSoOnce) {
    GameObject* lonely = Object("Lonely", {5, 5, 5});
    lonely->AddComponent<CharacterMotor>();
    Steps(5);
    EXPECT_EQ(Log::CountContaining("Lonely: CharacterMotor needs a CharacterController"), 1u);
    // With no capsule the body is left where it was and does not even fall.
    EXPECT_EQ(lonely->transform()->position(), (Vector3{5, 5, 5}));
}

}  // namespace
