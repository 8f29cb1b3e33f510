/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. World
 * points go through viewport space to reach the screen, and screen points take the same way back.
 * The results follow the current transform, fields and screen size, as nothing is cached between
 * calls.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Enabled cameras in the order they were switched on.
EnabledList<Camera> enabledCameras;

}  // namespace

Camera::~Camera() {
    // Covers a camera destroyed without OnDisable having run, which would leave a dangling pointer
    // in the list.
    enabledCameras.Leave(this);
}

void Camera::Fields(FieldVisitor& visitor) {
    FIELD(fieldOfView);
    FIELD(nearClipPlane);
    FIELD(farClipPlane);
    FIELD(depth);
    FIELD(clearFlags);
    FIELD(backgroundColor);
    FIELD(cullingMask);
    FIELD(viewportMin);
    FIELD(viewportMax);
    FIELD(overUi);
}

void Camera::OnEnable() {
    enabledCameras.Join(this);
}

void Camera::OnDisable() {
    enabledCameras.Leave(this);
}

Camera* Camera::main() {
    const auto tagged =
        std::find_if(enabledCameras.items().begin(), enabledCameras.items().end(),
                     [](Camera* camera) { return camera->CompareTag("MainCamera"); });
    if (tagged != enabledCameras.items().end()) {
        return *tagged;
    }
    return enabledCameras.first();
}

const std::vector<Camera*>& Camera::allCameras() {
    return enabledCameras.items();
}

float Camera::aspect() const {
    // On a 1920 by 1080 screen, a viewport covering the left half gives 960 / 1080, about 0.89.
    const Vector2 span = viewportMax - viewportMin;
    return static_cast<float>(Screen::width()) * span.x /
           (static_cast<float>(Screen::height()) * span.y);
}

float Camera::tanHalfFieldOfView() const {
    // Outside 1..179 degrees the projection degenerates; the view keeps the nearest valid one.
    return std::tan(Math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    // The inverse rotation turns the offset into the camera's own axes, with z forward; the
    // object's scale plays no part.
    const Vector3 local =
        Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    if (local.z == 0) {
        return {0.5f, 0.5f, 0};  // level with the camera: no place on screen, the centre stands in
    }
    // At 90 degrees and z = 10, halfHeight is 10, so local y = 5 lands at 0.75. Behind the camera
    // z and both half sizes are negative, which mirrors x and y, so callers must look at the sign
    // of z.
    const float halfHeight = local.z * tanHalfFieldOfView();
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float halfHeight = viewport.z * tanHalfFieldOfView();
    const float halfWidth = halfHeight * aspect();
    // Undoes WorldToViewportPoint: at 90 degrees, viewport y = 0.75 and z = 10 give local y = 5.
    const Vector3 local{(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight,
                        viewport.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ToScreen(Vector3 viewport) const {
    const Vector2 span = viewportMax - viewportMin;
    // With a viewport from 0.5 to 1 on a screen 1000 pixels wide, x = 0.5 becomes pixel 750.
    return {(viewportMin.x + viewport.x * span.x) * static_cast<float>(Screen::width()),
            (viewportMin.y + viewport.y * span.y) * static_cast<float>(Screen::height()),
            viewport.z};
}

Vector3 Camera::ToViewport(Vector3 screen) const {
    const Vector2 span = viewportMax - viewportMin;
    // The span is a divisor, so viewportMax must differ from viewportMin on both axes.
    return {(screen.x / static_cast<float>(Screen::width()) - viewportMin.x) / span.x,
            (screen.y / static_cast<float>(Screen::height()) - viewportMin.y) / span.y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ToScreen(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ToViewport(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The near plane distance must be above 0: at 0 this point is the camera's position and the
    // ray has no direction.
    const Vector3 onNearPlane = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray{onNearPlane, (onNearPlane - transform()->position()).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ToViewport(screen));
}

}  // namespace engine
