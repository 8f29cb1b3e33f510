/*
 * Checks how a camera turns world points into screen points and rays and back, and which camera
 * counts as the main one. The fixture loads a scene with one tagged camera in a tilted pose; tests
 * needing exact numbers first move it to the origin. Screen points are in pixels with depth as z,
 * and the expected values rest on the headless screen of 1280 by 720. The screen size is shared
 * state, so teardown restores it.
 */
#include <cmath>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) {
            GameObject* view = scene.CreateHeldObject("Main Camera");
            view->SetTag("MainCamera");
            // Off the origin and turned about all three axes, so a swapped axis or a lost sign
            // shows up in the round trips.
            view->transform()->SetPosition({2, 1.5f, -4});
            view->transform()->SetRotation(Quaternion::Euler(10, 30, 5));
            camera = view->AddComponent<Camera>();
            camera->fieldOfView = 50;
        });
    }
    void TearDown() override { Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight); }

    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    // All lie in front of the camera, from about half a unit to some 300 units away.
    const Vector3 points[] = {{0, 0, 0}, {5, 3, 20}, {-40, 2, 300}, {2.1f, 1.4f, -3.5f}};
    for (const Vector3& world : points) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f, "world -> screen -> world");
    }
    const Vector3 screenPoints[] = {{0, 0, 1}, {640, 360, 50}, {1279, 719, 0.5f}, {100, 600, 900}};
    for (const Vector3& screen : screenPoints) {
        const Vector3 world = camera->ScreenToWorldPoint(screen);
        // The tolerance is now in pixels for x and y, hence wider than the one for world units
        // above.
        ExpectNear(camera->WorldToScreenPoint(world), screen, 5e-2f, "screen -> world -> screen");
    }
}

// A camera on part of the screen keeps its picture's proportions there, and its screen points
// land inside that part.
TEST_F(CameraTest, AViewportPartOfTheScreenMapsItsPointsIntoIt) {
    camera->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    // On 1280 by 720 this part spans x 640 to 1280 and y 180 to 540: its centre is (960, 360), and
    // 640 by 360 is again 16:9.
    camera->viewportMin = {0.5f, 0.25f};
    camera->viewportMax = {1, 0.75f};
    EXPECT_NEAR(camera->aspect(), 16.0f / 9, 1e-4f);  // half as wide and half as high
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {960, 360, 10}, 1e-3f, "its centre");
    for (const Vector3 screen : {Vector3{700, 200, 3}, Vector3{1200, 530, 40}}) {
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 5e-2f,
                   "round trip");
    }
}

TEST_F(CameraTest, ScreenPointsAreInPixelsFromTheBottomWithDepthInFront) {
    Transform* view = camera->transform();
    view->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    camera->fieldOfView = 90;  // the top edge is as high as the point is far
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f, "straight ahead");
    ExpectNear(camera->WorldToScreenPoint({0, 10, 10}), {640, 720, 10}, 1e-2f, "top edge");
    // At 90 degrees half the picture's height equals the depth and half its width is that times
    // the aspect, here 17.8 at depth 10.
    ExpectNear(camera->WorldToScreenPoint({-10 * 16.0f / 9, -10, 10}), {0, 0, 10}, 1e-2f,
               "bottom left corner");
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
    ExpectNear(camera->ScreenToWorldPoint({640, 360, 0}), view->position(), 1e-6f,
               "depth 0 is the camera's own place");

    Screen::SetSize(800, 600);
    // 800 by 600 is 4:3, so at depth 10 the right edge lies 13.3 units out, at pixel 800.
    ExpectNear(camera->WorldToScreenPoint({10 * 4.0f / 3, 0, 10}), {800, 300, 10}, 1e-2f,
               "the aspect follows the screen");
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    const Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, camera->transform()->forward(), 1e-5f, "centre looks forward");
    ExpectNear(centre.origin,
               camera->transform()->position() + camera->transform()->forward() * 0.3f, 1e-5f,
               "origin on the near plane");
    // Viewport (1, 0) and pixel (1280, 0) name the same corner. The depth of 30 is free to choose,
    // as points of that corner at any depth in front lie on one line.
    const Vector3 corner = camera->ViewportToWorldPoint({1, 0, 30});
    const Ray ray = camera->ScreenPointToRay({1280, 0, 0});
    const Vector3 toCorner = (corner - ray.origin).normalized();
    ExpectNear(ray.direction, toCorner, 1e-4f, "through the bottom right corner");
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-6f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirstEnabled) {
    GameObject* weaponView = SceneManager::GetActiveScene().CreateObject("Weapon Camera");
    Camera* weapon = weaponView->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), weapon) << "no tagged camera is on";
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    // The component itself stays enabled; its object being off is enough to rule the camera out.
    weaponView->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
}

TEST(Screen, RefusesSizesBelowOnePixel) {
    Log::SetEcho(false);
    // One bad side refuses the whole size, so the valid height of 480 must not be taken over
    // either.
    Screen::SetSize(0, 480);
    EXPECT_EQ(Screen::width(), Screen::kHeadlessWidth);
    EXPECT_EQ(Screen::height(), Screen::kHeadlessHeight);
    EXPECT_TRUE(Log::Contains("Screen: size 0 x 480 refused"));
}

}  // namespace
