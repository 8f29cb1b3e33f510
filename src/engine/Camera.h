#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Ray.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// What a camera draws over before the scene: sky, its background colour, only a cleared depth
// buffer (a weapon camera over the view), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

// A perspective view through the object's transform onto its viewport: the whole screen
// (engine/Screen.h) unless a smaller part is given. The windowed renderer draws every enabled
// camera, lowest depth first, under the menus' widgets and the GUI; a camera drawn over them
// (`overUi`) shows a model inside a menu. Screen points are in pixels with y from the bottom;
// viewport points run 0..1 across the camera's viewport; in both, z is the distance in front of
// the camera along its forward axis.
class Camera final : public Behaviour {
public:
    ~Camera() override;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera tagged "MainCamera", else the first camera enabled; null when none.
    static Camera* main();
    // The enabled cameras, in the order they were switched on: a copy, so the caller may
    // switch cameras while it walks the list.
    static const std::vector<Camera*>& allCameras();

    // Width over height of the viewport on the screen.
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // At depth 0 every point is the camera's own position.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near clip plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Designer fields
    float fieldOfView = 60;      // degrees, vertical, 1..179
    float nearClipPlane = 0.3f;  // metres, > 0
    float farClipPlane = 1000;   // metres, > nearClipPlane
    float depth = 0;             // drawing order: higher draws later, on top
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // with SolidColor
    int cullingMask = -1;                          // bit per layer 0..31 that it draws
    Vector2 viewportMin{0, 0};  // 0..1 of the screen from its bottom left: where the view starts
    Vector2 viewportMax{1, 1};  // 0..1, above and right of viewportMin: where it ends
    bool overUi = false;        // drawn after the menus' widgets and the GUI, over them

private:
    Vector3 ToScreen(Vector3 viewport) const;
    Vector3 ToViewport(Vector3 screen) const;
    float tanHalfFieldOfView() const;
};

}  // namespace engine
