/*
 * Checks the frame the render system builds from a scene, with a recording backend in place of a
 * graphics device. Each test loads a scene, runs one or more frames so the renderer gathers what
 * the cameras see, then reads the result from renderer.frame() and renderer.stats(). Camera passes
 * and the shadow pass name their batches by first index and count, and batches name their
 * instances the same way, so the checks walk those ranges. Running frames does not call the
 * backend; Present does, and adds the GUI's share to the stats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Scene;
using engine::Vector3;

// Keeps what the renderer hands the device.
class RecordingBackend final : public engine::RenderBackend {
public:
    // Copies out plain numbers only, so nothing of the frame or the overlays has to outlive the
    // call. The draw count adds up over calls, while the other fields describe the latest one.
    void Draw(const engine::RenderFrame& frame, engine::GuiOverlays overlays, int width,
              int height) override {
        ++draws;
        lastBatches = frame.batches.size();
        lastGuiBatches = 0;
        for (const engine::GuiDrawList* overlay : overlays) {
            lastGuiBatches += overlay->batches().size();
        }
        lastWidth = width;
        lastHeight = height;
    }
    int draws = 0;
    size_t lastBatches = 0;
    size_t lastGuiBatches = 0;
    int lastWidth = 0;
    int lastHeight = 0;
};

class RenderSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer.SetBackend(&backend);
        engine.AddSystem(renderer);
    }
    // The renderer is a member of this fixture and is destroyed before anything in the base class,
    // so the engine has to let go of it here.
    void TearDown() override { engine.RemoveSystem(renderer); }

    // Clear flags and mask keep their defaults, which include clearing to the sky; tests change
    // them through the returned pointer before the first frame. Cameras draw in rising order of
    // depth.
    static Camera* AddCamera(Scene& scene, const char* name, Vector3 position, float depth = 0) {
        GameObject* object = scene.CreateObject(name);
        object->transform()->SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }

    static MeshRenderer* AddShape(Scene& scene, const char* mesh, Vector3 position,
                                  Color color = Color::white(), int layer = 0) {
        GameObject* object = scene.CreateObject(mesh);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->color = color;
        return renderer;
    }

    // Tilted 50 degrees down, the light's direction has a y of about -sin 50 = -0.77, whatever the
    // turn about the vertical. The shadow test relies on this being below -0.5.
    static void AddSun(Scene& scene) {
        GameObject* object = scene.CreateObject("Sun");
        object->transform()->SetEulerAngles({50, -30, 0});
        object->AddComponent<engine::Light>()->lightType = engine::LightType::Directional;
    }

    // Instances drawn by the first camera.
    uint32_t ViewInstances() const {
        // Sums copies, not batches: two boxes sharing a batch count as 2. Only the pass's own
        // range is read, so shadow batches in the same list stay out. With no camera in the frame,
        // at(0) throws instead of reading past the end.
        const engine::RenderFrame& frame = renderer.frame();
        uint32_t count = 0;
        const engine::CameraPass& pass = frame.cameras.at(0);
        for (uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            count += frame.batches[b].instanceCount;
        }
        return count;
    }

    engine::RenderSystem renderer;
    RecordingBackend backend;
};

TEST_F(RenderSystemTest, DrawsOnlyWhatIsInViewOnItsLayersAndSwitchedOn) {
    MeshRenderer* disabled = nullptr;
    GameObject* switchedOff = nullptr;
    Load([&](Scene& scene) {
        Camera* camera = AddCamera(scene, "Eye", {0, 0, 0});
        // The mask has one bit per layer, so this clears layer 8 and keeps the others.
        camera->cullingMask = ~(1 << 8);
        AddShape(scene, "box", {0, 0, 10});                     // ahead: drawn
        AddShape(scene, "box", {0, 0, -10});                    // behind
        AddShape(scene, "box", {60, 0, 10});                    // far off to the side
        AddShape(scene, "box", {0, 0, 2000});                   // beyond the far plane
        AddShape(scene, "box", {0, 0, 12}, Color::white(), 8);  // a layer the camera skips
        // Centred behind the eye, but reaching forward into view: drawn.
        AddShape(scene, "plane", {0, -1, -3});
        disabled = AddShape(scene, "sphere", {1, 0, 10});
        // The component is switched off here, and the whole object for the capsule below; either
        // must be enough to hide a shape.
        disabled->SetEnabled(false);
        switchedOff = AddShape(scene, "capsule", {-1, 0, 10})->gameObject();
        switchedOff->SetActive(false);
    });
    Frames(1);
    // These are the box at z 10 and the plane, which spans 5 each way and so reaches from z -8 to
    // 2. Culling by centre alone would lose the plane.
    EXPECT_EQ(ViewInstances(), 2u);

    disabled->SetEnabled(true);
    switchedOff->SetActive(true);
    Frames(1);
    // The sphere and the capsule join in, so the switches are read again for each frame.
    EXPECT_EQ(ViewInstances(), 4u);
}

TEST_F(RenderSystemTest, BatchesByMeshAndPictureAndCountsDrawCallsAndTriangles) {
    const auto picture =
        engine::Texture2D::FromPixels("checks", 2, 2, std::vector<uint8_t>(16, 200));
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 0, -20});
        // Twenty boxes in a grid of 5 by 4, each with its own colour. They must still share one
        // batch, which shows that colour belongs to the instance and does not split batches.
        for (int i = 0; i < 20; ++i) {
            AddShape(scene, "box", {static_cast<float>(i % 5), static_cast<float>(i / 5), 0},
                     Color(i / 20.0f, 0.5f, 0.5f));
        }
        for (int i = 0; i < 5; ++i) {
            AddShape(scene, "sphere", {static_cast<float>(i), 5, 0});
        }
        // Same mesh as the grid but with a picture, so these three need a batch of their own.
        for (int i = 0; i < 3; ++i) {
            AddShape(scene, "box", {static_cast<float>(i), -2, 0})->texture =
                engine::AssetRef<engine::Texture2D>("checks", picture);
        }
    });
    Frames(1);
    const engine::RenderFrame& frame = renderer.frame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    ASSERT_EQ(frame.batches.size(), 3u);
    std::vector<uint32_t> counts;
    for (const auto& batch : frame.batches) {
        counts.push_back(batch.instanceCount);
        // Every batch's instances are its own run of the instance list.
        ASSERT_LE(batch.firstInstance + batch.instanceCount, frame.instances.size());
    }
    // Batch order depends on distance from the camera, which is not the subject here, so the
    // counts are sorted before comparing.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<uint32_t>{3, 5, 20}));

    const int64_t boxTriangles = engine::BuiltinMesh("box")->triangleCount();
    const int64_t sphereTriangles = engine::BuiltinMesh("sphere")->triangleCount();
    EXPECT_EQ(renderer.stats().drawCalls, 3 + 1);  // three batches and the sky
    // The 23 boxes are the 20 plain and 3 textured ones. The last 1 is the sky, which counts as a
    // single triangle.
    EXPECT_EQ(renderer.stats().triangles, 23 * boxTriangles + 5 * sphereTriangles + 1);

    // The GUI's texture batches count too, and the device gets the frame at the screen size.
    engine::GuiDrawList gui;
    gui.AddQuad(*engine::Texture2D::White(), {0, 0, 10, 10}, {0, 0, 1, 1}, Color::white(),
                {0, 0, 1280, 720});
    gui.AddQuad(*picture, {20, 0, 10, 10}, {0, 0, 1, 1}, Color::white(), {0, 0, 1280, 720});
    gui.Finish();
    renderer.Present({&gui});
    // Exactly one draw after a frame and a Present shows that the frame itself did not reach the
    // backend.
    EXPECT_EQ(backend.draws, 1);
    EXPECT_EQ(backend.lastGuiBatches, 2u);
    EXPECT_EQ(backend.lastWidth, engine::Screen::width());
    EXPECT_EQ(renderer.stats().drawCalls, 3 + 1 + 2);
    // The two GUI quads add two triangles each, hence 4.
    EXPECT_EQ(renderer.stats().triangles, 23 * boxTriangles + 5 * sphereTriangles + 1 + 4);
}

// Nearest first saves shading what nearer houses hide: a camera's batches go by their nearest
// copy, and the copies of a batch by distance.
TEST_F(RenderSystemTest, ACameraDrawsItsNearestBatchesAndCopiesFirst) {
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 0, -20});
        for (const float z : {30.0f, 0.0f}) {
            AddShape(scene, "box", {0, 0, z});
        }
        for (const float z : {10.0f, -5.0f, 20.0f}) {
            AddShape(scene, "sphere", {2, 0, z});
        }
    });
    Frames(1);
    const engine::RenderFrame& frame = renderer.frame();
    const engine::CameraPass& view = frame.cameras.at(0);
    std::vector<std::string> meshes;
    std::vector<float> depths;
    for (uint32_t b = view.firstBatch; b < view.firstBatch + view.batchCount; ++b) {
        const engine::DrawBatch& batch = frame.batches[b];
        meshes.push_back(batch.mesh->name());
        for (uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
            depths.push_back(frame.instances[i].model[14]);  // the copy's z
        }
    }
    // From the eye at z -20 the nearest sphere is 15 away and the nearest box 20, so the sphere
    // batch leads even though the box was added first.
    EXPECT_EQ(meshes, (std::vector<std::string>{"sphere", "box"}));
    // Sorting stays inside each batch: the sphere at 20 comes before the box at 0, though the box
    // is nearer, because batches are not broken up.
    EXPECT_EQ(depths, (std::vector<float>{-5, 10, 20, 0, 30}));
    EXPECT_EQ(renderer.stats().drawCalls, 2 + 1);  // still one batch per mesh, and the sky
}

TEST_F(RenderSystemTest, CamerasDrawLowestDepthFirstWithTheirOwnLayers) {
    Camera* hidden = nullptr;
    Load([&](Scene& scene) {
        // The weapon camera is switched on first but draws last, over the view.
        Camera* weapon = AddCamera(scene, "Weapon", {0, 0, 0}, 1);
        weapon->clearFlags = CameraClearFlags::Depth;
        // The two masks are exact opposites, so each shape belongs to one camera and the batch
        // counts below can be told apart.
        weapon->cullingMask = 1 << 8;
        Camera* view = AddCamera(scene, "View", {0, 0, 0}, 0);
        view->cullingMask = ~(1 << 8);
        hidden = AddCamera(scene, "Spare", {0, 0, 0}, 5);
        AddShape(scene, "box", {0, 0, 10});
        AddShape(scene, "sphere", {0, 0, 10});
        AddShape(scene, "cylinder", {0, 0, 1}, Color::white(), 8);
    });
    hidden->SetEnabled(false);
    Frames(1);
    const engine::RenderFrame& frame = renderer.frame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].clearFlags, CameraClearFlags::Skybox);
    EXPECT_EQ(frame.cameras[0].batchCount, 2u);
    EXPECT_EQ(frame.cameras[1].clearFlags, CameraClearFlags::Depth);
    // Checked before firstBatch is used, since an empty pass would have no batch to point at.
    ASSERT_EQ(frame.cameras[1].batchCount, 1u);
    EXPECT_EQ(frame.batches[frame.cameras[1].firstBatch].mesh->name(), "cylinder");
    EXPECT_EQ(renderer.stats().drawCalls, 3 + 1);  // the weapon camera draws no sky
    EXPECT_EQ(engine::Log::CountContaining("drawn for nothing"), 0u);  // it clears depth only
}

// The view's colour clear wipes what the lower-depth overview drew. The weapon camera clears depth
// only, so it must not cause the view to be named as well.
TEST_F(RenderSystemTest, ACameraPaintedOverByALaterSkyOrColourClearIsNamedOnce) {
    Camera* overview = nullptr;
    Load([&](Scene& scene) {
        overview = AddCamera(scene, "Overview", {0, 20, 0}, -1);
        AddCamera(scene, "View", {0, 0, 0}, 0)->clearFlags = CameraClearFlags::SolidColor;
        AddCamera(scene, "Weapon", {0, 0, 0}, 1)->clearFlags = CameraClearFlags::Depth;
        AddShape(scene, "box", {0, 0, 10});
    });
    // Several frames, so that a message repeated each frame would raise the count above one.
    Frames(3);
    EXPECT_EQ(engine::Log::CountContaining(
                  "camera 'Overview' is drawn for nothing: camera 'View' (depth 0)"),
              1u);
    overview->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(renderer.frame().cameras.size(), 2u);
    // Still the one message from before: the two cameras left do not paint over each other.
    EXPECT_EQ(engine::Log::CountContaining("drawn for nothing"), 1u);
}

TEST_F(RenderSystemTest, OnlyADirectionalSunCastsShadowsAndOnlyFromCasters) {
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 2, -10});
        GameObject* lamp = scene.CreateObject("Lamp");
        lamp->AddComponent<engine::Light>();  // a point light casts no shadow map
        AddShape(scene, "box", {0, 0, 0});
        AddShape(scene, "sphere", {2, 0, 0})->castShadows = false;
        AddShape(scene, "plane", {0, -0.5f, 0});
    });
    Frames(1);
    EXPECT_FALSE(renderer.frame().shadow.enabled);
    EXPECT_EQ(renderer.frame().sunColor, Color::black());

    // Loading again replaces the first scene; its box and plane would otherwise add to the caster
    // count below.
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 2, -10});
        AddSun(scene);
        AddShape(scene, "box", {0, 0, 0});
        AddShape(scene, "sphere", {2, 0, 0})->castShadows = false;
        AddShape(scene, "plane", {0, -0.5f, 0});
        AddShape(scene, "box", {0, 0, 900});  // far beyond the shadowed area
    });
    Frames(1);
    const engine::RenderFrame& frame = renderer.frame();
    ASSERT_TRUE(frame.shadow.enabled);
    EXPECT_LT(frame.sunDirection.y, -0.5f);  // shining down
    std::vector<std::string> casters;
    uint32_t casterInstances = 0;
    // Shadow batches sit in the same list as the cameras' batches, in a range of their own.
    for (uint32_t b = frame.shadow.firstBatch;
         b < frame.shadow.firstBatch + frame.shadow.batchCount; ++b) {
        casters.push_back(frame.batches[b].mesh->name());
        casterInstances += frame.batches[b].instanceCount;
    }
    std::sort(casters.begin(), casters.end());
    EXPECT_EQ(casters, (std::vector<std::string>{"box", "plane"}));
    // The near box and the plane. The far box shares the near one's mesh and batch, so the names
    // alone could not show that it was left out; this count does.
    EXPECT_EQ(casterInstances, 2u);
}

// Point and spot lights reach the device while switched on: a spot with its cone and where it
// shines, at most four, the ones nearest the view when there are more.
TEST_F(RenderSystemTest, PointAndSpotLightsNearestTheViewShineWhileSwitchedOn) {
    engine::Light* torch = nullptr;
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 2, 0});
        AddSun(scene);
        GameObject* holder = scene.CreateObject("Torch");
        holder->transform()->SetPosition({0, 1, 1});
        torch = holder->AddComponent<engine::Light>();
        torch->lightType = engine::LightType::Spot;
        torch->spotAngle = 60;
        torch->intensity = 2;
        for (int i = 0; i < 5; ++i) {  // the farthest of these is left out
            GameObject* lamp = scene.CreateObject("Lamp");
            lamp->transform()->SetPosition({0, 3, 10.0f + 10 * i});
            lamp->AddComponent<engine::Light>();
        }
    });
    Frames(1);
    const std::vector<engine::LocalLight>& lights = renderer.frame().localLights;
    ASSERT_EQ(lights.size(), 4u);
    // A point light carries -1, the cosine of a half angle of 180 degrees, so a greater value
    // marks a spot.
    const auto spot = std::ranges::find_if(
        lights, [](const engine::LocalLight& light) { return light.cosHalfAngle > -1; });
    ASSERT_NE(spot, lights.end());
    // The spot angle is the full width of the cone: 60 degrees gives a half angle of 30 and a
    // cosine of about 0.866.
    EXPECT_NEAR(spot->cosHalfAngle, std::cos(30 * 3.14159265f / 180), 1e-5f);
    // The holder was never turned, so the torch shines along its forward axis, +z.
    EXPECT_NEAR(spot->direction.z, 1, 1e-5f);
    EXPECT_FLOAT_EQ(spot->color.r, 2);  // white times the intensity
    // The lamps stand at z 10, 20, 30, 40 and 50, so a limit of 45 rejects just the last of them.
    for (const engine::LocalLight& light : lights) {
        EXPECT_LT(light.position.z, 45) << "a farther lamp shines in place of a nearer one";
    }

    torch->SetEnabled(false);
    Frames(1);
    // Five lamps remain, so one takes the place the torch gave up and the list stays full.
    EXPECT_EQ(renderer.frame().localLights.size(), 4u);
    EXPECT_TRUE(std::ranges::none_of(
        renderer.frame().localLights,
        [](const engine::LocalLight& light) { return light.cosHalfAngle > -1; }));
}

TEST_F(RenderSystemTest, ALevelOfManyObjectsStaysFarUnderThreeHundredDrawCalls) {
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 10, -60});
        AddSun(scene);
        const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
        // Lays out 20 rows of 40, three units apart, with 200 objects of each shape. Seven colours
        // are mixed in, which must not add draw calls.
        for (int i = 0; i < 800; ++i) {
            AddShape(scene, shapes[i % 4],
                     {static_cast<float>(i % 40) * 3 - 60, 0, static_cast<float>(i / 40) * 3},
                     Color(static_cast<float>(i % 7) / 7, 0.4f, 0.3f));
        }
    });
    Frames(1);
    // One batch per shape in the view and in the shadow map, and the sky.
    EXPECT_LE(renderer.stats().drawCalls, 4 + 4 + 1);
    // The limit above would also hold for a frame that drew nothing, so this shows that something
    // was drawn.
    EXPECT_GT(renderer.stats().triangles, 0);
}

// An unmatched mesh name falls back to the built-in box with the placeholder picture, so the
// object stays visible. Three frames are run to show that the message is logged once and not per
// frame.
TEST_F(RenderSystemTest, AnUnknownMeshDrawsAPlaceholderAndSaysSoOnce) {
    Load([&](Scene& scene) {
        AddCamera(scene, "Eye", {0, 0, -5});
        AddShape(scene, "teapot", {0, 0, 0});
    });
    Frames(3);
    const engine::RenderFrame& frame = renderer.frame();
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].mesh->name(), "box");
    EXPECT_EQ(frame.batches[0].texture, engine::Texture2D::Placeholder().get());
    EXPECT_EQ(engine::Log::CountContaining("no mesh \"teapot\""), 1u);
}

}  // namespace
