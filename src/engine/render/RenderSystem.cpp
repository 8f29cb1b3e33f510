/*
 * Turns a scene's lights, renderers and cameras into one frame of instances, batches and passes,
 * which a backend then draws. Render builds the frame, and Present adds the interface's draw lists
 * and hands everything over. The sun and look are found first because the shadow pass depends on
 * them, and the cameras are sorted before it picks its view. The scene's items are collected once
 * and shared by the shadow and camera passes. Each pass refers to a range of the frame's batches,
 * and each batch to a range of its instances.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Matrix4 holds its 16 numbers in glm's order, column after column, so both conversions copy them
// without transposing.
glm::mat4 ToGlm(const Matrix4& m) {
    return glm::make_mat4(m.data());
}

Matrix4 FromGlm(const glm::mat4& m) {
    Matrix4 out;
    std::copy_n(glm::value_ptr(m), 16, out.begin());
    return out;
}

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Position, rotation and scale of the transform in the world as one matrix.
glm::mat4 ModelMatrix(const Transform& transform) {
    const Quaternion rotation = transform.rotation();
    const Vector3 scale = transform.lossyScale();
    glm::mat4 model(1.0f);
    // The columns are where the object's axes land, so a point is scaled, then turned, then moved.
    // With scale (2, 1, 1), no rotation and position (5, 0, 0), the local point (1, 0, 0) ends at
    // x = 2 + 5 = 7.
    model[0] = glm::vec4(ToGlm(rotation * Vector3::right() * scale.x), 0);
    model[1] = glm::vec4(ToGlm(rotation * Vector3::up() * scale.y), 0);
    model[2] = glm::vec4(ToGlm(rotation * Vector3::forward() * scale.z), 0);
    model[3] = glm::vec4(ToGlm(transform.position()), 1);
    return model;
}

// Inverts the camera's pose to lead from the world into its view. Scale is left out, so a scaled
// camera object does not stretch the picture.
glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
    glm::mat4 pose(1.0f);
    pose[0] = glm::vec4(ToGlm(rotation * Vector3::right()), 0);
    pose[1] = glm::vec4(ToGlm(rotation * Vector3::up()), 0);
    pose[2] = glm::vec4(ToGlm(rotation * Vector3::forward()), 0);
    pose[3] = glm::vec4(ToGlm(position), 1);
    return glm::inverse(pose);
}

bool ShowsLayer(int cullingMask, int layer) {
    // Layer is a bit number from 0 to 31: mask 5 (binary 101) shows layers 0 and 2. The unsigned
    // casts keep a mask with its top bit set from being shifted as a negative number.
    return (static_cast<uint32_t>(cullingMask) >> static_cast<uint32_t>(layer)) & 1u;
}

// The view camera is the first that draws a background; weapon cameras clear depth only.
bool DrawsBackground(CameraClearFlags flags) {
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}

}  // namespace

void RenderFrame::Clear() {
    instances.clear();
    batches.clear();
    cameras.clear();
    shadow = ShadowPass{};
    sunDirection = {0, -1, 0};
    // AddShadowPass takes black to mean that no sun shines; FindSun replaces it when an active one
    // exists.
    sunColor = Color::black();
    look = SceneLook{};
    localLights.clear();
}

// Gives the axis-aligned box around the transformed box without visiting its eight corners: the
// absolute matrix entries add up how far each local axis reaches along each world axis. A unit
// cube turned 45 degrees about y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
MeshBounds TransformBounds(const Matrix4& model, const MeshBounds& local) {
    const glm::mat4 m = ToGlm(model);
    const glm::vec3 center = glm::vec3(m * glm::vec4(ToGlm(local.center()), 1));
    const Vector3 e = local.extents();
    glm::vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis) {
        extent[axis] =
            std::abs(m[0][axis]) * e.x + std::abs(m[1][axis]) * e.y + std::abs(m[2][axis]) * e.z;
    }
    return {{center.x - extent.x, center.y - extent.y, center.z - extent.z},
            {center.x + extent.x, center.y + extent.y, center.z + extent.z}};
}

// Rejects a box when it lies wholly outside one plane of the view. A box outside near a corner of
// the view may still pass, which costs a needless draw but drops nothing visible.
bool BoxInView(const Matrix4& viewProjection, const MeshBounds& box) {
    const glm::mat4 m = glm::transpose(ToGlm(viewProjection));  // rows as columns
    const glm::vec3 center = ToGlm(box.center());
    const glm::vec3 extent = ToGlm(box.extents());
    // The planes of -w <= x, y, z <= w: the last row plus or minus each other row.
    for (int row = 0; row < 3; ++row) {
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec4 plane = m[3] + sign * m[row];
            const glm::vec3 normal(plane);
            // How far the box reaches from its centre along the plane's normal. With an identity
            // matrix the left plane is x + 1 >= 0: a box of extent 0.5 centred at x = -1.2 gives
            // -1.2 + 1 + 0.5 = 0.3 and stays, while one at -1.6 gives -0.1 and is dropped.
            const float reach = glm::dot(glm::abs(normal), extent);
            if (glm::dot(normal, center) + plane.w + reach < 0) {
                return false;
            }
        }
    }
    return true;
}

void RenderSystem::Render(Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    frame_.Clear();
    FindSun(scene);
    CollectInstances();
    cameras_ = Camera::allCameras();
    // Insertion sort: stable (equal depths keep their switch-on order) and, unlike
    // std::stable_sort, free of a scratch allocation. There are only a few cameras.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }
    WarnOfOverwrittenCameras();
    if (!cameras_.empty()) {
        // One list of lights serves all cameras, ranked by distance from the camera with the
        // lowest depth.
        CollectLocalLights(cameras_.front()->transform()->position());
    }
    AddShadowPass();
    for (Camera* camera : cameras_) {
        AddCameraPass(*camera);
    }
    // Gives figures for the scene alone, valid even before Present, which counts again from zero
    // with the overlays.
    CountStats({});
    prepareSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::Present(std::initializer_list<const GuiDrawList*> overlays) {
    const GuiOverlays lists(overlays.begin(), overlays.size());
    CountStats(lists);
    // Without a backend the frame is still built and counted, just not drawn.
    if (backend_) {
        backend_->Draw(frame_, lists, Screen::width(), Screen::height());
    }
}

void RenderSystem::SceneLoaded(Scene& /*scene*/) {
    // Forces a new search even when the scene is the same object or a new one sits at the old
    // one's address, which comparing pointers alone would miss.
    searchedIn_ = nullptr;
}

void RenderSystem::FindSun(Scene& scene) {
    // Searched once per scene, and again when the sun found goes away.
    const bool sunGone = sunFound_ && !sun_;
    if (searchedIn_ != &scene || sunGone) {
        searchedIn_ = &scene;
        sun_.Reset(nullptr);
        localLights_.clear();
        // The first directional light becomes the sun and further ones are left out of both lists.
        // A light added later stays unknown until the next search.
        for (Light* light : scene.FindObjectsOfType<Light>(true)) {
            if (light->lightType != LightType::Directional) {
                localLights_.emplace_back(light);
            } else if (!sun_) {
                sun_.Reset(light);
            }
        }
        sunFound_ = sun_.get() != nullptr;
        settingsSource_.Reset(scene.FindObjectOfType<RenderSettings>(true));
    }
    if (const RenderSettings* settings = settingsSource_.get()) {
        // Copies just the SceneLook part, each frame, so changes to the settings show in the next
        // frame.
        frame_.look = *settings;
    }
    Light* sun = sun_.get();
    // Asked each frame rather than during the search, so switching the sun off or on takes effect
    // without searching again.
    if (sun && sun->isActiveAndEnabled()) {
        frame_.sunDirection = sun->transform()->forward().normalized();
        frame_.sunColor = sun->color * sun->intensity;
    }
}

// A camera that draws a sky or a background colour paints the whole screen over, so every
// camera drawn before it costs a full pass that nobody sees. Said once: the designer switches
// the hidden camera off or lets the later one clear depth only.
void RenderSystem::WarnOfOverwrittenCameras() {
    if (warnedOfOverwrite_) {
        return;
    }
    // Walks from the last camera down to index 1, since nothing is drawn before index 0. With
    // three cameras it visits 2 and 1; with none or one it does not run.
    for (size_t later = cameras_.size(); later-- > 1;) {
        if (DrawsBackground(cameras_[later]->clearFlags)) {
            warnedOfOverwrite_ = true;
            Log::Warning("Render: camera '", cameras_.front()->gameObject()->Path(),
                         "' is drawn for nothing: camera '", cameras_[later]->gameObject()->Path(),
                         "' (depth ", cameras_[later]->depth,
                         ") clears the whole screen after it; switch the hidden one off");
            return;
        }
    }
}

void RenderSystem::CollectLocalLights(Vector3 eye) {
    std::vector<LocalLight>& lights = frame_.localLights;
    for (const Ref<Light>& ref : localLights_) {
        const Light* light = ref.get();
        // Lights that add nothing are skipped here so that they take none of the limited places.
        if (!light || !light->isActiveAndEnabled() || light->range <= 0 || light->intensity <= 0) {
            continue;
        }
        const Transform& pose = *light->transform();
        const bool spot = light->lightType == LightType::Spot;
        // The last value is the cosine of half the cone angle: a spotAngle of 60 gives cos(30
        // degrees) = 0.866. Other lights get -1, the lowest cosine there is, so every direction
        // counts as inside.
        lights.push_back(
            {pose.position(), pose.forward().normalized(), light->color * light->intensity,
             light->range,
             spot ? std::cos(Math::Clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad)
                  : -1.0f});
    }
    const auto nearer = [eye](const LocalLight& a, const LocalLight& b) {
        return (a.position - eye).sqrMagnitude() < (b.position - eye).sqrMagnitude();
    };
    // Sorting is needed only when some must go; otherwise the lights keep the order in which they
    // were found.
    if (lights.size() > RenderFrame::kMaxLocalLights) {
        std::partial_sort(lights.begin(), lights.begin() + RenderFrame::kMaxLocalLights,
                          lights.end(), nearer);
        lights.resize(RenderFrame::kMaxLocalLights);
    }
}

void RenderSystem::CollectInstances() {
    items_.clear();
    for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        if (!renderer->isActiveAndEnabled()) {
            continue;
        }
        // Must come before material(), which relies on this lookup to know whether to give the
        // placeholder picture.
        const Mesh& mesh = renderer->sharedMesh();
        const Material material = renderer->material();
        const Matrix4 model = FromGlm(ModelMatrix(*renderer->transform()));
        // Mesh and texture are plain pointers that own nothing, and the batches copy them, so the
        // frame is usable only while their owners keep them alive.
        items_.push_back(SceneItem{&mesh,
                                   material.texture,
                                   {model, material.color},
                                   TransformBounds(model, mesh.bounds()),
                                   renderer->gameObject()->layer(),
                                   renderer->castShadows});
    }
}

void RenderSystem::AddCameraPass(Camera& camera) {
    const Transform& pose = *camera.transform();
    // The near plane stays above zero and the far plane beyond it, because the projection divides
    // by their difference. A near plane of 5 with a far plane of 3 gives a far plane of 5.005.
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
    const glm::mat4 view = ViewMatrix(pose.position(), pose.rotation());
    const glm::mat4 projection =
        glm::perspectiveLH_NO(Math::Clamp(camera.fieldOfView, 1.0f, 179.0f) * Math::Deg2Rad,
                              camera.aspect(), nearPlane, farPlane);
    const Matrix4 viewProjection = FromGlm(projection * view);

    candidates_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const SceneItem& item = items_[i];
        if (ShowsLayer(camera.cullingMask, item.layer) &&
            BoxInView(viewProjection, item.worldBounds)) {
            // Squared distance is enough, as it is used just for ordering.
            const float distance = (item.worldBounds.center() - pose.position()).sqrMagnitude();
            candidates_.push_back({item.mesh, item.texture, distance, i});
        }
    }
    // Appends this pass's batches at the end of the shared list, so the range from firstBatch to
    // the new end belongs to this camera. It is empty when nothing is in view.
    const uint32_t firstBatch = AddBatches();
    frame_.cameras.push_back(CameraPass{FromGlm(view), FromGlm(projection), viewProjection,
                                        FromGlm(glm::inverse(projection * view)), pose.position(),
                                        camera.clearFlags, camera.backgroundColor, firstBatch,
                                        static_cast<uint32_t>(frame_.batches.size()) - firstBatch,
                                        camera.viewportMin, camera.viewportMax, camera.overUi});
}

void RenderSystem::AddShadowPass() {
    // Returning here leaves the shadow pass as Clear reset it, with no batches of its own.
    if (frame_.sunColor == Color::black() || frame_.look.shadowStrength <= 0 || cameras_.empty()) {
        return;
    }
    const auto view = std::find_if(cameras_.begin(), cameras_.end(), [](const Camera* camera) {
        return DrawsBackground(camera->clearFlags);
    });
    const Transform& eye = *(view == cameras_.end() ? cameras_.front() : *view)->transform();
    const float distance = std::max(frame_.look.shadowDistance, 1.0f);
    // The centre lies half the distance ahead, so a distance of 60 gives a radius of 36 around a
    // point 30 ahead, covering about 6 m behind the eye to 66 m ahead along its view.
    const float radius = distance * 0.6f;
    const glm::vec3 sun = ToGlm(frame_.sunDirection);
    // lookAt needs an up direction that is not parallel to the view, so a nearly vertical sun uses
    // z instead of y.
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Centred ahead of the eye, snapped to whole shadow texels so that edges do not crawl
    // while the view moves.
    glm::vec3 center = ToGlm(eye.position() + eye.forward() * (distance * 0.5f));
    // Turns without moving, so the texel grid stays fixed to the world while the sun's direction
    // holds. Snapping in a space that moved with the eye would have no effect.
    const glm::mat4 orientation = glm::lookAtLH(glm::vec3(0), sun, up);
    glm::vec3 local = glm::vec3(orientation * glm::vec4(center, 1));
    const float texel = 2 * radius / static_cast<float>(ShadowPass::kMapSize);
    // With texels 0.05 m wide, 1.23 becomes floor(24.6) * 0.05 = 1.2. Depth is not snapped, since
    // moving along the light does not shift texels sideways.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = glm::vec3(glm::inverse(orientation) * glm::vec4(local, 1));
    // The light's viewpoint sits three radii before the centre and sees six radii deep, so objects
    // well outside the view towards the sun can still cast shadows into it.
    const glm::mat4 lightView = glm::lookAtLH(center - sun * (radius * 3), center, up);
    const glm::mat4 lightProjection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 6);
    const Matrix4 viewProjection = FromGlm(lightProjection * lightView);

    candidates_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        // No culling mask applies here: an object on a layer the camera hides still casts its
        // shadow. The equal distances of 0 leave the batches in mesh and texture order.
        if (items_[i].castShadows && BoxInView(viewProjection, items_[i].worldBounds)) {
            candidates_.push_back({items_[i].mesh, items_[i].texture, 0, i});
        }
    }
    frame_.shadow.enabled = true;
    frame_.shadow.viewProjection = viewProjection;
    frame_.shadow.firstBatch = AddBatches();
    frame_.shadow.batchCount =
        static_cast<uint32_t>(frame_.batches.size()) - frame_.shadow.firstBatch;
}

// Mesh and picture stay the grouping, so a view costs one draw call per pair; the order of the
// batches and of the copies within each is what keeps hidden pixels from being shaded.
uint32_t RenderSystem::AddBatches() {
    // Brings equal mesh and texture pairs together, nearest first, so the first candidate of a
    // group carries the group's smallest distance. The item index settles ties, which std::sort
    // would otherwise leave in any order.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.mesh, a.texture, a.distance, a.item) <
               std::tie(b.mesh, b.texture, b.distance, b.item);
    });
    nearBatches_.clear();
    for (const Candidate& candidate : candidates_) {
        const bool sameBatch = !nearBatches_.empty() &&
                               nearBatches_.back().batch.mesh == candidate.mesh &&
                               nearBatches_.back().batch.texture == candidate.texture;
        if (sameBatch) {
            ++nearBatches_.back().batch.instanceCount;
        } else {
            // The batch starts where the next instance is about to be stored. With 10 instances
            // already in the frame, candidates A, A, B give A first instance 10 and count 2, and B
            // first instance 12 and count 1.
            nearBatches_.push_back(
                {candidate.distance, DrawBatch{candidate.mesh, candidate.texture,
                                               static_cast<uint32_t>(frame_.instances.size()), 1}});
        }
        frame_.instances.push_back(items_[candidate.item].instance);
    }
    // Equally near batches keep their mesh order, so the same scene draws the same way.
    std::sort(nearBatches_.begin(), nearBatches_.end(), [](const NearBatch& a, const NearBatch& b) {
        return std::tie(a.distance, a.batch.firstInstance) <
               std::tie(b.distance, b.batch.firstInstance);
    });
    const auto first = static_cast<uint32_t>(frame_.batches.size());
    for (const NearBatch& near : nearBatches_) {
        frame_.batches.push_back(near.batch);
    }
    return first;
}

void RenderSystem::CountStats(GuiOverlays overlays) {
    stats_ = RenderStats{};
    // The list holds the batches of every pass, so shadow draws count too, and an object seen by
    // two cameras counts twice.
    for (const DrawBatch& batch : frame_.batches) {
        ++stats_.drawCalls;
        // Widened before multiplying, so that large meshes with many copies do not overflow 32
        // bits.
        stats_.triangles += static_cast<int64_t>(batch.mesh->triangleCount()) * batch.instanceCount;
    }
    for (const CameraPass& pass : frame_.cameras) {
        if (pass.clearFlags == CameraClearFlags::Skybox) {
            ++stats_.drawCalls;  // the sky: one triangle over the screen
            ++stats_.triangles;
        }
    }
    for (const GuiDrawList* overlay : overlays) {
        for (const GuiBatch& batch : overlay->batches()) {
            ++stats_.drawCalls;
            stats_.triangles += 2 * static_cast<int64_t>(batch.quadCount);
        }
    }
}

}  // namespace engine
