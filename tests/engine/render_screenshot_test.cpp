#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/SdlWindow.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Color;
using engine::Vector3;

struct Pixel {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

// Draws real frames with OpenGL through SDL's offscreen driver (llvmpipe, no display).
class RenderScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The offscreen device draws without a display: one the run happens to have (a
        // virtual one under xvfb-run) only brings the GL driver's X threads, whose state at exit
        // trips the leak checker of the sanitizer build.
        unsetenv("DISPLAY");
        std::string error;
        window = engine::SdlWindow::Open({"render test", 640, 360, true}, error);
        if (window) {
            device = engine::GlRenderer::Create(error);
        }
        if (!device) {
            GTEST_SKIP() << "no OpenGL 3.3 context through the offscreen driver: " << error;
        }
        engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        renderer.SetBackend(device.get());
        engine.AddSystem(renderer);
    }
    void TearDown() override {
        engine.RemoveSystem(renderer);
        device.reset();
        window.reset();
        engine::Screen::SetSize(engine::Screen::kHeadlessWidth, engine::Screen::kHeadlessHeight);
    }

    static void AddShape(engine::Scene& scene, const char* mesh, Vector3 position, Vector3 scale,
                         Color color) {
        engine::GameObject* object = scene.CreateObject(mesh);
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(scale);
        auto* shape = object->AddComponent<engine::MeshRenderer>();
        shape->mesh = mesh;
        shape->color = color;
    }

    // Draws `gui` alone and reads the frame back, then does the same on a device made afresh;
    // `check` looks at each frame (round 0, then 1) while the device that drew it is live.
    template <class Check>
    void DrawOnThisDeviceThenAFreshOne(const engine::GuiDrawList& gui, Check&& check) {
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                std::string error;
                device.reset();
                device = engine::GlRenderer::Create(error);
                ASSERT_NE(device, nullptr) << error;
            }
            const engine::GuiDrawList* overlays[] = {&gui};
            device->Draw(engine::RenderFrame{}, overlays, engine::Screen::width(),
                         engine::Screen::height());
            device->ReadPixels(engine::Screen::width(), engine::Screen::height(), pixels);
            check(round);
        }
    }

    // The pixel where a world point shows, read from the last drawn frame.
    Pixel At(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(screen.x),
                  engine::Screen::height() - 1 - static_cast<int>(screen.y));
    }
    Pixel At(int x, int row) const {
        const size_t i = (static_cast<size_t>(row) * engine::Screen::width() + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> device;
    engine::RenderSystem renderer;
    engine::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(RenderScreenshotTest, ShowsSkyAboveGroundBelowSunlightShadowsAndTheGuiOnTop) {
    Load([&](engine::Scene& scene) {
        engine::GameObject* eye = scene.CreateObject("Eye");
        eye->transform()->SetPosition({0, 1.5f, -8});
        camera = eye->AddComponent<engine::Camera>();
        engine::GameObject* sun = scene.CreateObject("Sun");
        sun->transform()->SetEulerAngles({45, 90, 0});  // from the left, shadows fall right
        sun->AddComponent<engine::Light>()->lightType = engine::LightType::Directional;
        AddShape(scene, "plane", {0, 0, 0}, {4, 1, 4}, {0.3f, 0.6f, 0.2f});
        AddShape(scene, "box", {0, 1, 0}, {2, 2, 2}, Color::white());
    });
    Frames(2);
    engine::GuiDrawList gui;
    gui.AddQuad(*engine::Texture2D::White(), {10, 10, 40, 40}, {0, 0, 1, 1}, Color::red(),
                {0, 0, 10000, 10000});
    gui.Finish();
    renderer.Present({&gui});
    device->ReadPixels(engine::Screen::width(), engine::Screen::height(), pixels);
    ASSERT_EQ(pixels.size(),
              static_cast<size_t>(engine::Screen::width()) * engine::Screen::height() * 4);

    const Pixel sky = At(engine::Screen::width() / 2, 5);
    EXPECT_GT(sky.b, sky.r) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(sky.brightness(), 300);
    const Pixel ground = At(engine::Screen::width() / 2, engine::Screen::height() - 5);
    EXPECT_GT(ground.g, ground.b) << "ground " << ground.r << " " << ground.g << " " << ground.b;

    const Pixel sunlit = At({-2.5f, 0, 0});
    const Pixel shaded = At({1.8f, 0, 0});  // in the box's shadow
    EXPECT_GT(sunlit.brightness(), shaded.brightness() * 13 / 10)
        << "sunlit " << sunlit.brightness() << ", shaded " << shaded.brightness();

    const Pixel overlay = At(30, 30);
    EXPECT_GT(overlay.r, 200);
    EXPECT_LT(overlay.g, 40);
    EXPECT_EQ(renderer.stats().drawCalls, 2 + 2 + 1 + 1);  // shadow casters, view, sky, GUI
}

// A camera drawn over the GUI shows its model inside its own part of the screen only, and
// clearing its depth there leaves the GUI under it as it was.
TEST_F(RenderScreenshotTest, ACameraOverTheGuiDrawsInsideItsViewportOnly) {
    Load([&](engine::Scene& scene) {
        engine::GameObject* eye = scene.CreateObject("Eye");
        camera = eye->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::Depth;
        camera->viewportMin = {0.5f, 0};
        camera->viewportMax = {1, 1};
        camera->overUi = true;
        AddShape(scene, "box", {0, 0, 5}, {1, 1, 1}, Color::white());
    });
    Frames(2);
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::GuiDrawList gui;
    gui.AddQuad(*engine::Texture2D::White(),
                {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 1, 1},
                Color::red(), {0, 0, 10000, 10000});
    gui.Finish();
    renderer.Present({&gui});
    device->ReadPixels(width, height, pixels);

    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, width * 0.75f, 1);
    const Pixel box = At({0, 0, 5});
    EXPECT_GT(box.g, 60) << "the box over the GUI";
    const Pixel left = At(width / 4, height / 2);
    const Pixel corner = At(width - 3, 3);
    for (const Pixel& gui : {left, corner}) {
        EXPECT_GT(gui.r, 200);
        EXPECT_LT(gui.g, 40);
    }
}

TEST_F(RenderScreenshotTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    Load([&](engine::Scene& scene) {
        camera = scene.CreateObject("Eye")->AddComponent<engine::Camera>();
    });
    Frames(1);
    std::string error;
    EXPECT_FALSE(device->SavePng("/dev/full", 64, 32, error));
    EXPECT_EQ(error, "cannot write the screenshot /dev/full: No space left on device");
}

}  // namespace

namespace {

// A picture uploaded by one device keeps a handle that a later device must not trust.
TEST_F(RenderScreenshotTest, AFreshDeviceUploadsPicturesAnEarlierOneHad) {
    const auto green = engine::Texture2D::FromPixels("green", 1, 1, {0, 255, 0, 255});
    engine::GuiDrawList gui;
    gui.AddQuad(*green, {0, 0, 64, 64}, {0, 0, 1, 1}, Color::white(), {0, 0, 10000, 10000});
    gui.Finish();
    DrawOnThisDeviceThenAFreshOne(gui, [&](int round) {
        const Pixel drawn = At(10, 10);
        EXPECT_GT(drawn.g, 200) << "round " << round;
        EXPECT_LT(drawn.r, 40) << "round " << round;
    });
}

// Font atlases hold one byte a pixel: drawn in the colour of the draw, their byte the alpha,
// with rows of an odd width read where they start. Their pixels leave memory once uploaded
// and are made again for a fresh device.
TEST_F(RenderScreenshotTest, OneChannelPicturesDrawTheirCoverageInTheDrawColour) {
    const std::vector<uint8_t> rows = {255, 255, 255, 0, 0, 0};
    const auto coverage =
        engine::Texture2D::FromAlpha("coverage", 3, 2, rows, [&] { return rows; });
    engine::GuiDrawList gui;
    gui.AddQuad(*engine::Texture2D::White(), {0, 0, 120, 80}, {0, 0, 1, 1}, Color::black(),
                {0, 0, 10000, 10000});
    gui.AddQuad(*coverage, {0, 0, 120, 80}, {0, 0, 1, 1}, Color(1, 1, 0, 1), {0, 0, 10000, 10000});
    gui.Finish();
    DrawOnThisDeviceThenAFreshOne(gui, [&](int round) {
        EXPECT_FALSE(coverage->holdsPixels()) << "round " << round;
        const Pixel covered = At(60, 5);
        EXPECT_GT(covered.r, 240) << "round " << round;
        EXPECT_GT(covered.g, 240) << "round " << round;
        EXPECT_LT(covered.b, 15) << "round " << round;
        EXPECT_LT(At(60, 75).brightness(), 15) << "round " << round;
    });
    EXPECT_EQ(coverage->pixels(), rows);
}

}  // namespace
