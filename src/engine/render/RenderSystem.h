#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Light.h"
#include "engine/Object.h"
#include "engine/Vector3.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// A 4 x 4 matrix, column-major (element (row, column) at [column * 4 + row]), mapping column
// vectors: p' = M p.
using Matrix4 = std::array<float, 16>;

// One drawn copy of a mesh.
struct MeshInstance {
    Matrix4 model;  // mesh space to world
    Color color;
};

// Copies of one mesh with one picture, drawn in one instanced draw call.
struct DrawBatch {
    const Mesh* mesh;
    const Texture2D* texture;  // null: plain colour
    uint32_t firstInstance;
    uint32_t instanceCount;
};

// One camera's view: what it clears, from where it looks and which batches it draws.
struct CameraPass {
    Matrix4 view;        // world to camera space (x right, y up, z forward)
    Matrix4 projection;  // camera space to clip space, depth -1 near .. 1 far
    Matrix4 viewProjection;
    Matrix4 inverseViewProjection;
    Vector3 position;  // world, metres
    CameraClearFlags clearFlags;
    Color backgroundColor;
    uint32_t firstBatch;
    uint32_t batchCount;
    Vector2 viewportMin;  // 0..1 of the screen from its bottom left
    Vector2 viewportMax;
    bool overUi;  // drawn after the draw lists, over them
};

// The sun's view for the shadow map: the casters near the first camera, seen along the sun.
struct ShadowPass {
    static constexpr int kMapSize = 2048;  // texels per side of the map the device draws

    bool enabled = false;  // false: no directional light, or shadows switched off
    Matrix4 viewProjection{};
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
};

// A point or spot light as the device applies it: full colour at its position, fading to
// nothing at `range`; a spot lights only inside its cone.
struct LocalLight {
    Vector3 position;
    Vector3 direction{0, 0, 1};  // unit, where a spot shines
    Color color;                 // colour times intensity
    float range = 10;            // m, > 0
    float cosHalfAngle = -1;     // cosine of half the spot's opening; -1 for a point light
};

// Everything the device needs to draw one frame, rebuilt every frame in storage that is kept,
// so a steady frame allocates nothing.
struct RenderFrame {
    static constexpr size_t kMaxLocalLights = 4;  // beyond it the farthest are left out

    std::vector<MeshInstance> instances;
    std::vector<DrawBatch> batches;
    std::vector<CameraPass> cameras;  // lowest depth first
    ShadowPass shadow;
    Vector3 sunDirection{0, -1, 0};       // unit, the way the light travels
    Color sunColor = Color::black();      // colour times intensity; black with no sun
    SceneLook look;                       // the scene's, or the defaults
    std::vector<LocalLight> localLights;  // at most kMaxLocalLights, those nearest the first camera

    void Clear();
};

// Draw calls and triangles of one frame: every batch, sky and GUI batch counts once.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
};

// Draw lists shown over the 3D view, in order: the menu widgets, then the immediate GUI.
using GuiOverlays = std::span<const GuiDrawList* const>;

// The graphics device behind the renderer: draws a prepared frame's cameras, the GUI over
// them, then the cameras that are drawn over the GUI.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const RenderFrame& frame, GuiOverlays overlays, int width, int height) = 0;
};

// Draws the scene through every enabled camera, lowest depth first: each collects the enabled
// mesh renderers on its layers that lie in its view, grouped into batches by mesh and picture.
// A camera's batches go nearest first, and so do the copies within a batch, so the near houses
// fill the depth buffer before the ones they hide are shaded; the sky follows them all.
// The sun (the first enabled directional Light) casts shadows around the first camera; the
// point and spot lights of the scene file nearest that camera light what they reach, unshadowed.
// A camera whose picture a later camera's sky or colour clear paints over is named once in the
// log.
// The engine calls Render after LateUpdate; the windowed run then calls Present once the GUI is
// drawn. Without a backend it still prepares and counts frames (tests, benchmarks).
class RenderSystem final : public EngineSystem {
public:
    void SetBackend(RenderBackend* backend) { backend_ = backend; }

    void SceneLoaded(Scene& scene) override;
    void Render(Scene& scene) override;
    // Draws the prepared frame with the draw lists over it, in order, at the screen's size.
    void Present(std::initializer_list<const GuiDrawList*> overlays);

    const RenderFrame& frame() const { return frame_; }
    // The latest prepared frame's counts, the GUI of the latest Present included.
    const RenderStats& stats() const { return stats_; }
    // CPU time of the latest Render (culling, batching), seconds.
    double prepareSeconds() const { return prepareSeconds_; }

private:
    // One enabled renderer as this frame sees it.
    struct SceneItem {
        const Mesh* mesh;
        const Texture2D* texture;
        MeshInstance instance;
        MeshBounds worldBounds;
        int layer;
        bool castShadows;
    };
    // A scene item that one view sees.
    struct Candidate {
        const Mesh* mesh;
        const Texture2D* texture;
        // Squared, m², from the camera to the centre of the item's bounds (their nearest point
        // would put the ground, under everything, first); 0 in the sun's view.
        float distance;
        uint32_t item;  // into items_
    };
    // A batch of one view with the distance of its nearest copy, while the view's batches are
    // put in order.
    struct NearBatch {
        float distance;
        DrawBatch batch;
    };

    void FindSun(Scene& scene);
    void WarnOfOverwrittenCameras();
    // The point and spot lights shining now; the nearest `eye` when there are too many.
    void CollectLocalLights(Vector3 eye);
    void CollectInstances();
    void AddCameraPass(Camera& camera);
    void AddShadowPass();
    // Turns the visible candidates into batches, nearest first for a camera; returns the index
    // of the first.
    uint32_t AddBatches();
    void CountStats(GuiOverlays overlays);

    RenderBackend* backend_ = nullptr;
    RenderFrame frame_;
    RenderStats stats_;
    double prepareSeconds_ = 0;
    std::vector<Camera*> cameras_;  // this frame's, lowest depth first
    std::vector<SceneItem> items_;
    std::vector<Candidate> candidates_;
    std::vector<NearBatch> nearBatches_;
    // Found once per scene: the sun and the scene's look.
    Scene* searchedIn_ = nullptr;
    Ref<Light> sun_;
    bool sunFound_ = false;
    std::vector<Ref<Light>> localLights_;  // every point and spot light of the scene
    Ref<RenderSettings> settingsSource_;
    bool warnedOfOverwrite_ = false;  // once per renderer: the log line says what to change
};

// Frustum test: false only when the box lies wholly outside one of the six planes of the
// clip-space volume of `viewProjection`.
bool BoxInView(const Matrix4& viewProjection, const MeshBounds& worldBox);
// The world-space box around a mesh-space box moved by `model`.
MeshBounds TransformBounds(const Matrix4& model, const MeshBounds& local);

}  // namespace engine
