/*
 * Checks rays, shape casts and overlap queries against colliders placed where the right answer can
 * be worked out by hand. Queries see the colliders as the last step or an explicit SyncTransforms
 * left them, so the tests call one of these after placing or moving things. Switching a collider
 * or its object off is the exception and counts at once. The last test gives physics broken
 * colliders and queries, which must come to nothing with a single log line for a collider.
 */
#include <cmath>
#include <map>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

constexpr float kNear = 1e-3f;  // m

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using PhysicsQueryTest = PhysicsTest;

TEST_F(PhysicsQueryTest, RaycastAllReportsEveryBoxOfARowWithItsDistanceAndNormal) {
    struct Row {
        float z;        // box centre; boxes are 1 m cubes
        bool withBody;  // carried by a kinematic rigid body
    };
    const Row rows[] = {{4, false}, {9, true}, {14.5f, false}};
    std::map<Collider*, Row> boxes;
    std::map<Collider*, Rigidbody*> bodies;
    for (const Row& row : rows) {
        BoxCollider* box = Box("Box", {0, 0, row.z});
        boxes[box] = row;
        if (row.withBody) {
            auto* body = box->gameObject()->AddComponent<Rigidbody>();
            body->isKinematic = true;
            bodies[box] = body;
        }
    }
    // Its face at z = 29.5 lies beyond the reach of 20 but within 40, the reach a direction of
    // length 2 would give if it were not normalized.
    Box("BeyondReach", {0, 0, 30});

    // The direction is deliberately not of unit length; reach and reported distances must still be
    // in metres.
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, 20);
    ASSERT_EQ(hits.size(), 3u);
    // The hits are looked up by collider because their order is not relied on.
    for (const RaycastHit& hit : hits) {
        ASSERT_TRUE(boxes.contains(hit.collider));
        // Copied, since the entry is erased at the end of the round; a second hit on the same box
        // would then fail the contains check.
        const Row row = boxes[hit.collider];
        EXPECT_NEAR(hit.distance, row.z - 0.5f, kNear);
        ExpectNear(hit.point, {0, 0, row.z - 0.5f});
        ExpectNear(hit.normal, {0, 0, -1});
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, row.withBody ? bodies[hit.collider] : nullptr);
        boxes.erase(hit.collider);  // each box once
    }

    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &nearest));
    EXPECT_NEAR(nearest.distance, 3.5f, kNear) << "the nearest box, with no reach given";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.4f)) << "reach ends before it";
    // Starts at the centre of the first box, which ends at z = 4.5. The next box begins at 8.5,
    // out of reach, so a hit could only come from the box around the origin.
    EXPECT_FALSE(Physics::Raycast({0, 0, 4}, {0, 0, 1}, 1.0f))
        << "a ray leaves the box it starts in";
}

TEST_F(PhysicsQueryTest, LayersAndTriggersDecideWhatARayHits) {
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        int mask;
        bool hit;
    };
    // The mask has one bit per layer: 1 << 5 is layer 5 alone and ~(1 << 5) is the others. Being a
    // trigger does not hide a collider from rays, while the default mask leaves out layer 2.
    const Case cases[] = {
        {"a layer-2 zone under the default layers", 2, false, Physics::kDefaultRaycastLayers,
         false},
        {"a layer-2 zone when all layers are asked for", 2, false, Physics::kAllLayers, true},
        {"a trigger", 0, true, Physics::kDefaultRaycastLayers, true},
        {"a layer left out of the mask", 5, false, ~(1 << 5), false},
        {"the one layer of the mask", 5, false, 1 << 5, true},
    };
    for (const Case& c : cases) {
        BoxCollider* box = Box(c.what, {0, 0, 5});
        box->gameObject()->SetLayer(c.layer);
        box->isTrigger = c.trigger;
        // Brings the layer and trigger settings into physics. It also clears away the previous
        // case's box, which stood in the same spot and would otherwise be hit in place of this
        // one.
        Steps(1);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 10, c.mask), c.hit) << c.what;
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10, c.mask).size(), c.hit ? 1u : 0u)
            << c.what;
        Destroy(box->gameObject());
    }
}

TEST_F(PhysicsQueryTest, AThinBoxIsNeverMissedByASixteenMetreSegment) {
    // A pane 0.05 m thick, turned a little, and segments as long as a sniper bullet's step.
    BoxCollider* pane = Box("Pane", {0, 1, 20}, {2, 2, 0.05f});
    pane->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
    Physics::SyncTransforms();
    const Vector3 centre = pane->transform()->position();
    const Vector3 normal = pane->transform()->forward();
    int missed = 0;
    for (int i = 0; i < 400; ++i) {
        // Spreads the 400 rays over a 20 by 20 grid: i % 20 moves x from -0.6 to 0.6 and i / 20
        // moves y from 0.2 to 1.8, both inside the pane's outline.
        const Vector3 aim{-0.6f + 1.2f * (i % 20) / 19.0f, 0.2f + 1.6f * (i / 20) / 19.0f, 20};
        const Vector3 direction =
            Quaternion::Euler(0, -30 + 3.0f * (i % 21), 0) * Vector3::forward();
        // Runs from 0.5 to 15.5 m in 2.5 m stages, leaving half a metre of the 16 m segment at
        // either end. That is more than the pane's turn can shift the crossing point.
        const float before = 0.5f + 15.0f * (i % 7) / 6.0f;  // where the pane falls on the segment
        const Vector3 origin = aim - direction * before;
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, &hit, 16) || hit.collider != pane) {
            ++missed;
            continue;
        }
        // Along the ray to the plane of the pane's near face.
        const float facing = Vector3::Dot(direction, normal);
        // Half the thickness of 0.05 m away from the centre, on the side the ray comes from.
        const Vector3 face = centre - normal * (facing > 0 ? 0.025f : -0.025f);
        EXPECT_NEAR(hit.distance, Vector3::Dot(face - origin, normal) / facing, kNear)
            << "ray " << i;
    }
    EXPECT_EQ(missed, 0);
}

TEST_F(PhysicsQueryTest, CollidersFollowTheirTransformsAndSwitchesAtTheNextStep) {
    BoxCollider* box = Box("Mover", {0, 0, 5});
    GameObject* child = Object("Child", {0, 0, 5}, box->transform());
    auto* small = child->AddComponent<SphereCollider>();
    small->radius = 0.25f;
    // Puts the ball 2 m above the box, which itself reaches just 0.5 m up, so a ray tells the two
    // apart by its height.
    small->center = {0, 2, 0};
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}));

    box->transform()->SetPosition({3, 0, 5});
    box->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "still where the last step saw it";
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 4, kNear) << "the scale grew the box to 2 m";
    // The parent's scale of 2 lifts the centre from 2 to 4 m and grows the radius from 0.25 to
    // 0.5, so the ball's surface is at z = 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({3, 4, 0}, {0, 0, 1}, &hit)) << "the child's centre scales too";
    EXPECT_EQ(hit.collider, small);
    EXPECT_NEAR(hit.distance, 4.5f, kNear);

    box->enabled = false;
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1})) << "switched off counts at once";
    box->enabled = true;
    // Switching the box back on is given a step to take effect, unlike switching it off.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    child->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({3, 4, 0}, {0, 0, 1}));
    Destroy(box->gameObject());
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueryTest, ShapeCastsAndOverlapsFindWhatTheShapeMeets) {
    BoxCollider* wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    auto* ball = Object("Ball", {3, 0, 0})->AddComponent<SphereCollider>();
    ball->radius = 1;
    auto* post = Object("Post", {-3, 0, 0})->AddComponent<CapsuleCollider>();
    post->isTrigger = true;
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit, 20));
    EXPECT_EQ(hit.collider, wall);
    // The distance is how far the sphere's centre travels: the face is at z = 9.5 and the radius
    // is 0.5, which leaves 9.
    EXPECT_NEAR(hit.distance, 9, kNear) << "the sphere's surface meets the wall's face";
    ExpectNear(hit.normal, {0, 0, -1});
    ExpectNear(hit.point, {0, 0, 9.5f}, 0.01f);
    ASSERT_TRUE(Physics::CapsuleCast({1.5f, -1, 0}, {1.5f, 1, 0}, 0.5f, {0, 0, 1}, &hit, 20));
    EXPECT_NEAR(hit.distance, 9, kNear);
    EXPECT_FALSE(Physics::SphereCast({3, 0, 0}, 0.5f, {1, 0, 0}, &hit, 5))
        << "the ball it starts inside of is left out";

    struct Case {
        Vector3 centre;
        float radius;
        std::vector<Collider*> found;
    };
    // The ball's surface is 2 m from the origin and the post's 2.5 m, so radii of 1.9, 2.1 and 2.6
    // find none, one and both. The wall's face is 0.9 m from z = 8.6, between the radii 0.5 and
    // 0.95.
    const Case cases[] = {
        {{0, 0, 0}, 1.9f, {}},           {{0, 0, 0}, 2.1f, {ball}},
        {{0, 0, 0}, 2.6f, {ball, post}},  // triggers count
        {{0, 0, 8.6f}, 0.5f, {}},        {{0, 0, 8.6f}, 0.95f, {wall}},
    };
    for (const Case& c : cases) {
        std::vector<Collider*> found = Physics::OverlapSphere(c.centre, c.radius);
        // Both lists are sorted by address so that they compare as sets, whatever order the query
        // returns.
        std::sort(found.begin(), found.end());
        std::vector<Collider*> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "sphere of " << c.radius << " at " << c.centre;
    }
}

TEST_F(PhysicsQueryTest, AMeshColliderBlocksFromBothSidesAndCountsOnceInRaycastAll) {
    auto* floor = Object("Floor", {0, 1, 0})->AddComponent<MeshCollider>();
    floor->SetTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    // A closed 2 m cube of triangles, which a ray crosses twice.
    auto* crate = Object("Crate", {20, 1, 0})->AddComponent<MeshCollider>();
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (1, -1, 1).
        corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    }
    // Six faces of two triangles. The first six indices use corners 0 to 3, which have the z bit
    // clear and so form the side at z = -1.
    crate->SetTriangles(corners, {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5});
    Physics::SyncTransforms();
    // Enters at x = 19 and leaves at x = 21, both within reach, yet one hit is expected for the
    // one collider. Its height and depth are unequal so that it misses the diagonal between a
    // face's two triangles.
    const std::vector<RaycastHit> through = Physics::RaycastAll({15, 1.2f, 0.3f}, {1, 0, 0}, 10);
    ASSERT_EQ(through.size(), 1u);
    EXPECT_NEAR(through[0].distance, 4, kNear) << "the nearer face";
    RaycastHit hit;
    // Comes down right on the diagonal shared by the floor's two triangles, so the seam must stop
    // a ray too.
    ASSERT_TRUE(Physics::Raycast({1, 4, 1}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.distance, 3, kNear);
    ExpectNear(hit.normal, {0, 1, 0});
    // From below the same floor gives the opposite normal: it faces the side the ray comes from,
    // whatever the winding of the triangles.
    ASSERT_TRUE(Physics::Raycast({1, -2, 1}, {0, 1, 0}, &hit));
    EXPECT_NEAR(hit.distance, 3, kNear);
    ExpectNear(hit.normal, {0, -1, 0});
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsQueryTest, BadCollidersAreLeftOutWithOneLineEach) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"Flat",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->size = {1, 0, 1};
         },
         "has no volume"},
        {"Inverted",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->size = {1, -1, 1};
         },
         "has no volume"},
        {"Pointless", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 0; },
         "has no size"},
        {"Lost",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->center = {NAN, 0, 0};
         },
         "not a number"},
        {"Sideways", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = 3; },
         "is not an axis"},
        {"Holey",
         [](GameObject& o) {
             o.AddComponent<MeshCollider>()->SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
         },
         "out of range"},
    };
    for (const Case& c : cases) {
        // Starts the log afresh so that the count below belongs to this case alone.
        Log::Clear();
        c.make(*Object(c.name, {0, 0, 5}));
        // Three steps, because a complaint repeated at every step would show up as more than one
        // line.
        Steps(3);
        EXPECT_EQ(Log::CountContaining(c.name), 1u) << c.name;
        EXPECT_TRUE(Log::Contains(c.says)) << c.name;
        // The collider stands right in the ray's path, so a miss shows that it was left out and
        // not mended or guessed at.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << c.name;
        Destroy(GameObject::Find(c.name));
    }

    // Queries with a NaN origin, a direction of no length, no radius or a NaN radius have to come
    // back empty-handed.
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, nullptr));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());
}

}  // namespace
