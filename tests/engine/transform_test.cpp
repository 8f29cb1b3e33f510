/*
 * Checks that local and world positions, directions and scales convert correctly between a parent
 * and its child, and that bad input leaves them unchanged. The fixture puts the parent at (10, 0,
 * 0), turned 90 degrees and scaled by 2, and many of the expected numbers follow from that pose.
 */
#include <cmath>
#include <limits>

#include "EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([](Scene&) {});
        Scene& scene = engine.activeScene();
        parent = scene.CreateObject("Parent")->transform();
        child = scene.CreateObject("Child", parent)->transform();
        parent->SetPosition({10, 0, 0});
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
        child->SetLocalPosition({0, 0, 1});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, WorldValuesFollowTheChainOfParents) {
    // Forward of a parent turned 90 degrees about up is +x; scale 2 doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // A vector is turned and scaled, a direction is only turned, so the same input gives length 2
    // here and 1 below.
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});

    // From the parent's (10, 0, 0) this is 4 up, and dividing by the scale of 2 gives a local
    // height of 2.
    child->SetPosition({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
    child->SetParent(nullptr);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->localScale(), {2, 2, 2});
    child->SetParent(parent, false);
    // With false the local values are kept as they are, so the old world x of 12 becomes a local
    // offset and the child moves.
    ExpectNear(child->localPosition(), {12, 0, 0});
    EXPECT_EQ(parent->Find("Child"), child);
    EXPECT_EQ(child->root(), parent);
}

TEST_F(TransformTest, RefusesCyclesAndValuesThatAreNotNumbers) {
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(Log::Contains("Parent: cannot become a child of its own descendant"));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    child->SetLocalPosition({nan, 0, 0});
    child->SetPosition({0, std::numeric_limits<float>::infinity(), 0});
    // Both refused values leave the position set in SetUp(), with one log line each; infinity is
    // turned away just like NaN.
    ExpectNear(child->localPosition(), {0, 0, 1});
    EXPECT_EQ(Log::CountContaining("Parent/Child: position that is not a number ignored"), 2u);
}

TEST_F(TransformTest, LookAtAndRotate) {
    child->SetParent(nullptr);
    child->SetPosition({0, 0, 0});
    child->LookAt(Vector3{0, 0, -5});
    ExpectNear(child->forward(), {0, 0, -1});
    child->Rotate({0, 90, 0}, Space::World);
    ExpectNear(child->forward(), {-1, 0, 0});
    child->LookAt(child->position());  // at itself: facing kept
    ExpectNear(child->forward(), {-1, 0, 0});
}

}  // namespace
