/*
 * Checks which trigger and collision callbacks the engine sends, to whom, in what order and how
 * often. Listener components on the test objects append one line per callback to a shared list
 * while Steps runs the physics. The tests then take the list and compare it whole, so a missing,
 * repeated or reordered callback fails. Because taking the list empties it, an expectation covers
 * just the steps since the list was last taken.
 */
#include <string>
#include <vector>

#include "engine/physics/Contacts.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Shared by the listeners rather than held in one of them, so the order of callbacks across
// different objects can be compared.
std::vector<std::string> heard;

// Notes every physics callback as "Object.Callback(Other)"; keeps the last collision.
class Listener : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("CollisionEnter", collision.collider);
        last = collision;
    }
    Collision last;

private:
    void Note(const char* what, Collider* other) {
        heard.push_back(gameObject()->name + "." + what + "(" + other->name() + ")");
    }
};

class PhysicsCallbackTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The list outlives a test's fixture, so lines left by an earlier test have to go before
        // the next one starts.
        heard.clear();
    }
    // Hands over the lines and leaves the list empty; a second call straight after returns
    // nothing.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsCallbackTest, TriggerEnterAndExitFireOnceForEveryWayOfMoving) {
    enum class Mover { Transform, Kinematic, Falling };
    for (const Mover mover : {Mover::Transform, Mover::Kinematic, Mover::Falling}) {
        BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zone->gameObject()->AddComponent<Listener>();
        GameObject* walker = Object("Walker", {-3, 0, 0});
        walker->AddComponent<SphereCollider>()->radius = 0.25f;
        walker->AddComponent<Listener>();
        if (mover != Mover::Transform) {
            auto* body = walker->AddComponent<Rigidbody>();
            body->isKinematic = mover == Mover::Kinematic;
            body->useGravity = false;
            body->SetVelocity({3, 0, 0});  // a free body flies on by itself
        }
        Steps(1);
        EXPECT_TRUE(Heard().empty());
        // The ball's centre goes from x = -3 to 3 and overlaps the zone between -1.25 and 1.25
        // (half size 1 plus radius 0.25), so 0.06 m a step cannot jump over it.
        for (int i = 0; i < 100; ++i) {  // 6 m at 3 m/s, across the zone and out
            if (mover != Mover::Falling) {
                walker->transform()->SetPosition({-3 + 0.06f * (i + 1), 0, 0});
            }
            Steps(1);
        }
        EXPECT_EQ(Heard(), (Lines{"Zone.TriggerEnter(Walker)", "Walker.TriggerEnter(Zone)",
                                  "Zone.TriggerExit(Walker)", "Walker.TriggerExit(Zone)"}))
            << "mover " << static_cast<int>(mover);
        Destroy(zone->gameObject());
        Destroy(walker);
        // Lets the destroyed pair go before the next mover creates objects with the same names,
        // and gives a stray exit the chance to show.
        Steps(1);
        EXPECT_TRUE(Heard().empty()) << "destroying the pair says nothing more";
    }
}

TEST_F(PhysicsCallbackTest, SwitchingATriggerOffEndsItsOverlaps) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<Listener>();
    // The crate has no Listener, so its side of the overlap leaves no line and just the zone's is
    // expected.
    Box("Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(Heard(), (Lines{"Zone.TriggerEnter(Crate)"}));
    Steps(5);
    EXPECT_TRUE(Heard().empty()) << "staying inside says nothing";
    zone->enabled = false;
    Steps(1);
    EXPECT_EQ(Heard(), (Lines{"Zone.TriggerExit(Crate)"}));
}

TEST_F(PhysicsCallbackTest, CallbacksNameTheColliderOfABodyThatTouched) {
    // A falling body of two balls side by side; only the right one meets the zone and the block.
    BoxCollider* zone = Box("Zone", {3, 0, 0}, {1, 1, 1});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<Listener>();
    Box("Block", {3, -3, 0}, {1, 1, 1})->gameObject()->AddComponent<Listener>();
    GameObject* body = Object("Body", {0, 2, 0});
    body->AddComponent<Rigidbody>();
    for (const auto& [name, x] : {std::pair{"Left", -3.0f}, std::pair{"Right", 3.0f}}) {
        // The balls have no body of their own but sit under the one on Body, so the callbacks must
        // name the ball's collider and not the body's object.
        auto* ball = Object(name, {x, 2, 0}, body->transform())->AddComponent<SphereCollider>();
        ball->radius = 0.25f;
    }
    // The right ball touches the zone with its centre at y = 0.75, leaves it at -0.75 and meets
    // the block's top at -2.25, so the exit has to come before the collision.
    Steps(60);
    EXPECT_EQ(Heard(), (Lines{"Zone.TriggerEnter(Right)", "Zone.TriggerExit(Right)",
                              "Block.CollisionEnter(Right)"}));
}

TEST_F(PhysicsCallbackTest, CollisionEnterReachesBothObjectsOnceWithTheContact) {
    BoxCollider* ground = Ground();
    ground->gameObject()->AddComponent<Listener>();
    GameObject* ball = Object("Ball", {0, 1, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    auto* listener = ball->AddComponent<Listener>();
    Steps(60);
    EXPECT_EQ(Heard(), (Lines{"Ball.CollisionEnter(Ground)", "Ground.CollisionEnter(Ball)"}))
        << "resting on the ground is no new collision";
    const Collision& hit = listener->last;
    EXPECT_EQ(hit.collider, ground);
    EXPECT_EQ(hit.gameObject, ground->gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.02f);
    EXPECT_EQ(hit.contacts[0].otherCollider, ground);
    // The velocity is the other side's minus the ball's own. After a 0.5 m fall at 9.81 m/s² the
    // ball moves at about -3.1 m/s, which makes it 0 - (-3.1) = 3.1.
    EXPECT_GT(hit.relativeVelocity.y, 2) << "the ground came up at the falling ball";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "it rests on the ground";
}

TEST_F(PhysicsCallbackTest, IgnoredPairsPassThroughEachOther) {
    BoxCollider* ground = Ground();
    GameObject* ball = Object("Ball", {0, 1, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<Listener>();
    Physics::IgnoreCollision(*sphere, *ground);
    // Asked with the two colliders swapped, because the ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ground, *sphere));
    Steps(45);
    EXPECT_LT(ball->transform()->position().y, -1) << "it fell through";
    EXPECT_TRUE(Heard().empty());

    Physics::IgnoreCollision(*sphere, *ground, false);
    ball->transform()->SetPosition({0, 1, 0});
    // Without this the ball would keep the speed of its fall through the ground and hit it much
    // faster the second time.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "colliding again";
}

}  // namespace
