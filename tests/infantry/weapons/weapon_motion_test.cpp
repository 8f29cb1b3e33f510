// Aiming and the weapon's motion: the scope slider and the aim button, the field of view, sway
// and look sensitivity, running, look lag, the forward lag and the camera recoil.

#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "engine/Quaternion.h"

using namespace engine;

class WeaponAim : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        weapon->Aim.aimPosition = {-0.25f, 0.05f, 0.3f};
        weapon->Aim.aimBobbingAmount = 0.01f;
        weapon->Aim.toFov = 45;
        look->sensitivity = 4;
        look->aimSensitivity = 1;
        sway->bobbingAmount = 0.1f;
    }
};

// The slider aims above 1 and then names the field of view; the aim button (Fire2) aims at
// toFov. Both lower the look sensitivity, narrow the sway and the spread; at any frame time.
TEST_F(WeaponAim, AimingNarrowsTheViewToItsTargetAndSlowsTheLook) {
    struct Case {
        float slider;
        bool button;
        float fov;
    };
    for (double dt : {1.0 / 60, 1.0 / 10}) {
        for (Case c : {Case{10, false, 10}, Case{0, true, 45}}) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << ", slider " << c.slider);
            scope->slider = c.slider;
            if (c.button) {
                Input::PressKey(KeyCode::LeftAlt);
            }
            Run(1.5f, dt);
            EXPECT_TRUE(weapon->aimed);
            EXPECT_NEAR(camera->fieldOfView, c.fov, 0.5f);
            EXPECT_FLOAT_EQ(look->currentSensitivity, 1);
            EXPECT_FLOAT_EQ(sway->bobbingAmount, 0.01f);
            EXPECT_FLOAT_EQ(weapon->errorAngle, 0);
            EXPECT_NEAR(Vector3::Distance(weaponObject->transform()->localPosition(),
                                          weapon->Aim.aimPosition),
                        0, 0.02f);

            scope->slider = 0;
            Input::ReleaseKey(KeyCode::LeftAlt);
            Run(1.5f, dt);
            EXPECT_FALSE(weapon->aimed);
            EXPECT_NEAR(camera->fieldOfView, 60, 0.5f);
            EXPECT_FLOAT_EQ(look->currentSensitivity, 4);
            EXPECT_FLOAT_EQ(sway->bobbingAmount, 0.1f);
            EXPECT_FLOAT_EQ(weapon->errorAngle, 3);
        }
    }
}

TEST_F(WeaponAim, SliderAimsOnlyAboveOne) {
    Run(0.1f);
    scope->slider = 1;
    Run(0.1f);
    EXPECT_FALSE(weapon->aimed);
    scope->slider = 1.01f;
    Run(0.1f);
    EXPECT_TRUE(weapon->aimed);
}

TEST_F(WeaponAim, WeaponWithoutScopeReadsTheSliderAsZero) {
    Destroy(scope);
    Run(0.5f);
    EXPECT_FLOAT_EQ(weapon->ScopeSlider(), 0);
    EXPECT_FALSE(weapon->aimed);
}

// The slider may keep the flag up, but a running soldier holds the weapon at the hip.
TEST_F(WeaponAim, RunningHoldsTheWeaponAtTheHip) {
    scope->slider = 10;
    Run(0.5f);
    ASSERT_TRUE(weapon->aimed);
    motor->Running = true;
    weapon->Aiming();
    EXPECT_FLOAT_EQ(weapon->currentFov, weapon->defaultFov);
    EXPECT_EQ(weapon->currentPosition, weapon->defaultPosition);
    EXPECT_FLOAT_EQ(weapon->errorAngle, 3);
    EXPECT_FLOAT_EQ(sway->bobbingAmount, 0.1f);
}

TEST_F(WeaponAim, PausedWeaponNeitherMovesNorAims) {
    Run(0.1f);
    scope->slider = 10;
    const Vector3 before = weaponObject->transform()->localPosition();
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_FALSE(weapon->aimed);
    EXPECT_EQ(weaponObject->transform()->localPosition(), before);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

class WeaponMotion : public WeaponTest {};

// A look movement turns the weapon against it; within the dead zone it eases back to rest.
TEST_F(WeaponMotion, LookLagTurnsTheWeaponAndEasesBack) {
    Run(0.1f);
    Input::SetAxisOverride("Mouse X", 1);
    Run(1);
    EXPECT_NEAR(weaponObject->transform()->localEulerAngles().y, 2, 0.1f);
    Input::SetAxisOverride("Mouse X", 0.1f);
    Run(1);
    EXPECT_LT(Quaternion::Angle(weaponObject->transform()->localRotation(), Quaternion::identity()),
              0.05f);
    Input::ClearAxisOverrides();
}

// Forward input drifts the weapon back until the aiming's pull balances it; with a share of a
// whole step or more the lag jumps straight to its target.
TEST_F(WeaponMotion, ForwardInputDriftsTheWeaponBack) {
    weapon->SmoothMovement.maxAmount = 0.02f;
    weapon->SmoothMovement.Smooth = 3;
    weapon->Aim.smoothTime = 0.2f;
    Run(0.1f);
    const float rest = weaponObject->transform()->localPosition().z;
    Input::SetAxisOverride("Vertical", 1);
    Run(3);
    // Balance: maxAmount × Smooth × smoothTime behind the hip position.
    EXPECT_NEAR(rest - weaponObject->transform()->localPosition().z, 0.02f * 3 * 0.2f, 0.004f);
    Input::ClearAxisOverrides();
}

TEST_F(WeaponMotion, CameraRecoilKicksAndRelaxesOnlyWithRecoilSet) {
    weapon->singleFire = true;
    Run(0.1f);
    Transform& view = *camera->transform();
    const Quaternion rest = view.localRotation();
    Pull();
    Run(0.05f);
    EXPECT_EQ(view.localRotation(), rest);
    EXPECT_FLOAT_EQ(look->rotationY, 0);

    weapon->Recoil = true;
    weapon->CameraRecoil.recoilPower = 0.5f;
    Run(0.2f);
    Pull();
    Run(0.03f);
    EXPECT_GT(Quaternion::Angle(view.localRotation(), rest), 0.01f);
    EXPECT_NEAR(look->rotationY, 0.5f, 1e-4f);
    Run(3);
    EXPECT_LT(Quaternion::Angle(view.localRotation(), rest), 0.05f);
}
