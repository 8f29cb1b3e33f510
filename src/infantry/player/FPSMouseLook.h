#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

// Which rotation a look component drives.
enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

template <>
struct engine::EnumNames<RotationAxes> {
    static constexpr std::array names{"MouseXAndY", "MouseX", "MouseY"};
};

// Turns its object from the touch input kit's look axes: MouseX yaws it about its own vertical
// axis (the soldier's root), MouseY tilts it up and down within the pitch limits (the camera
// holder), MouseXAndY does both. Looking is slower while the weapon in hand is aimed, and the
// weapons kick the view up through Recoil. Nothing turns while the game is paused.
class FPSMouseLook : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<FPSMouseLook>& operations);

    // Designer fields
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivity = 4;     // degrees per look-axis unit, not aimed
    float aimSensitivity = 2;  // degrees per look-axis unit, aimed
    float sensitivityX = 15;   // applied to "Mouse X"; replaced after the first frame
    float sensitivityY = 15;   // applied to "Mouse Y"; likewise
    float minimumY = -80;      // lowest pitch, degrees
    float maximumY = 80;       // highest pitch, degrees

    // Runtime state
    float rotationY = 0;  // accumulated pitch, degrees, positive up
    // The component under the soldier's root that publishes the weapon in hand; none without.
    engine::Ref<engine::Behaviour> weapManager;
    float currentSensitivity = 0;  // the sensitivity chosen in the last frame

    void Start() override;
    void Update() override;

    // Kicks the view up by `amount` degrees; the next look frame clamps it.
    void Recoil(float amount) { rotationY += amount; }

private:
    void Look();
    bool WeaponAimed() const;
};
