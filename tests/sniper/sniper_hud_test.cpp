/*
 * Checks what the sniper's HUD shows by reading back the GUI items of the last drawn frame. The
 * fixture builds the post, rifle, wall and bullet-follow camera. Its tests change state such as
 * the rounds, the slider or the shared Qk_Globals, run frames with Steps, and then look for texts
 * and widgets. The order matters, because a change is not in the draw list until another frame has
 * run. The wind text is checked apart, through a static function that needs no scene.
 */
#include <string>

#include "SniperFixture.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GuiOverlay.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"
#include "sniper/SniperHud.h"

using namespace engine;

namespace {

// A sniper post with its holder, read-outs and one rifle with a model, a wall 40 m ahead of
// the view, and a bullet-follow camera that can take the view.
class SniperHudTest : public SniperTest {
protected:
    void SetUp() override {
        SniperTest::SetUp();
        GameObject* post = Object("Post", {0, 1, 0});
        post->SetTag("Player");
        post->AddComponent<FPSController>();
        post->AddComponent<BoxCollider>();  // the post's own body is never the range
        camera = Object("View", {0, 0.7f, 0}, post->transform())->AddComponent<Camera>();
        GameObject* rifle = Object("Barret", {0.2f, -0.2f, 0.4f}, camera->transform());
        rifle->AddComponent<Animation>()->playAutomatically = false;
        gun = rifle->AddComponent<Gun>();
        // Fields of view in degrees, from the widest zoom step to the narrowest; the top of the
        // slider, 10, gives the last one, 5.
        gun->SniperZoomList = {40, 34, 28, 23, 19, 15, 12, 9, 7, 5};
        gun->ZoomFOVLists = {40};
        model = Object("Model", {}, rifle->transform())->AddComponent<MeshRenderer>();
        auto* holder = post->AddComponent<GunHanddle>();
        holder->FPScamera.Reset(camera);
        holder->Guns = {Ref<Gun>(gun)};
        hud = post->AddComponent<SniperHud>();
        // The wall is 1 m thick and centred at z = 40.5, so its near face is at z = 40. Its
        // height, 1.7, is that of the view: 1 for the post plus 0.7.
        Object("Wall", {0, 1.7f, 40.5f})->AddComponent<BoxCollider>()->size = {20, 20, 1};
        GameObject* action = Object("ActionCamera", {0, 5, 0});
        // Disabled so that the post's own camera has the view until an action starts.
        action->AddComponent<Camera>()->SetEnabled(false);
        actionCamera = action->AddComponent<Qk_ActionCamera>();
        overlay = Object("PauseButton", {})->AddComponent<GuiOverlay>();
        Steps(3);
        // Called after the first frames have run, so the rifle is taken up by components that have
        // already started.
        holder->SwitchGun(0);
        Steps(2);
    }

    void SetSlider(float value) {
        std::string error;
        // Fails with the reason in error when the value can't be injected. The ASSERT leaves only
        // this helper, so the calling test goes on.
        ASSERT_TRUE(GUI::InjectSliderValue("Gun", value, error)) << error;
        Steps(2);
    }

    bool Drew(const std::string& text) const {
        const GuiDrawList& list = gui.LastFrame();
        for (const GuiItem& item : list.items()) {
            // Compares the whole text, so "HIT" does not match "CIVILIAN HIT".
            if (list.TextOf(item) == text) {
                return true;
            }
        }
        return false;
    }

    bool DrewSlider() const {
        for (const GuiItem& item : gui.LastFrame().items()) {
            if (item.kind == GuiItemKind::Slider) {
                return true;
            }
        }
        return false;
    }

    Camera* camera = nullptr;
    Gun* gun = nullptr;
    MeshRenderer* model = nullptr;
    SniperHud* hud = nullptr;
    Qk_ActionCamera* actionCamera = nullptr;
    GuiOverlay* overlay = nullptr;
};

TEST(SniperHudText, WindReadsAsAnArrowAlongTheViewWithItsStrength) {
    const Vector3 right{1, 0, 0}, forward{0, 0, 1};
    // The arrow follows the larger part of the wind and the number is its level strength: {1, 0,
    // 2} has more forward than right, so it points up, and sqrt(1 + 4) reads 2.2.
    const std::pair<Vector3, std::string> cases[] = {
        {{3.2f, 0, 0}, "WIND  \u2192 3.2 m/s"},
        {{-0.5f, 0, 0}, "WIND  \u2190 0.5 m/s"},
        {{1, 0, 2}, "WIND  \u2191 2.2 m/s"},
        {{0, 0, -4}, "WIND  \u2193 4.0 m/s"},
        {{0, 9, 0}, "WIND  calm"},  // no drift across or along the shot
    };
    // One string serves all the cases, so each call must replace the old text and not add to it.
    std::string written;
    for (const auto& [wind, text] : cases) {
        SniperHud::WriteWindText(written, wind, right, forward);
        EXPECT_EQ(written, text);
    }
    // Seen looking the other way, a wind to the world's right blows to the player's left.
    SniperHud::WriteWindText(written, {2, 0, 0}, {-1, 0, 0}, {0, 0, -1});
    EXPECT_EQ(written, "WIND  \u2190 2.0 m/s");
}

TEST_F(SniperHudTest, ReadsRoundsZoomWindAndRange) {
    gun->Clip = 4;
    gun->AmmoIn = 1;
    gun->InfinityAmmo = false;
    gun->AmmoPack = 20;
    Qk_Environment* environment = Object("Level", {})->AddComponent<Qk_Environment>();
    environment->WindSpeed = {1.5f, 0, 0};
    Qk_Globals::Environment.Reset(environment);
    SetSlider(1);
    // The 5 counts the 4 rounds in the clip and the one in the chamber; 20 is the pack.
    EXPECT_TRUE(Drew("AMMO  5 / 20"));
    EXPECT_TRUE(Drew("x1.0"));
    EXPECT_TRUE(Drew("WIND  \u2192 1.5 m/s"));
    EXPECT_NEAR(hud->range, 40, 0.05f);
    EXPECT_TRUE(Drew("RANGE  40 m"));

    SetSlider(10);  // 60 degrees narrowed to 5
    // The zoom compares the tangents of the half angles, tan 30 / tan 2.5 = 0.577 / 0.0437 = 13.2,
    // and not the angles themselves, which would give 12.
    EXPECT_TRUE(Drew("x13.2"));
    // Turned away from the wall the view finds nothing to measure, which is stored as 0 and drawn
    // as dashes.
    camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Steps(1);
    EXPECT_FLOAT_EQ(hud->range, 0);
    EXPECT_TRUE(Drew("RANGE  --"));
    gun->InfinityAmmo = true;
    Steps(1);
    EXPECT_TRUE(Drew("AMMO  5 / \u221E"));
}

TEST_F(SniperHudTest, AHitOnATargetShowsItsMarkForAWhile) {
    // A raised count announces a new hit. It is raised from its present value because this state
    // is static and outlives a single test. The two flags stand for a head shot and a civilian, in
    // that order.
    Qk_Globals::targetHits = {Qk_Globals::targetHits.count + 1, true, false};
    Steps(1);
    EXPECT_TRUE(Drew("HEAD SHOT"));
    Steps(60);  // 0.8 s at 60 frames a second
    EXPECT_FALSE(Drew("HEAD SHOT"));
    Qk_Globals::targetHits = {Qk_Globals::targetHits.count + 1, false, true};
    Steps(1);
    EXPECT_TRUE(Drew("CIVILIAN HIT"));
}

TEST_F(SniperHudTest, TheRifleHidesWhileScopedAtEveryStep) {
    for (const float step : {1.5f, 5.5f, 10.0f}) {
        SetSlider(step);
        EXPECT_FALSE(model->enabled()) << step;
    }
    // At 0 the scope is left, and the model's renderer must be switched on again.
    SetSlider(0);
    EXPECT_TRUE(model->enabled());
}

TEST_F(SniperHudTest, TheSliderFollowsAResizedScreen) {
    Screen::SetSize(1920, 1080);
    Steps(1);
    // The rectangle is a share of the current screen, here x = 96 and y = 626.4, so it can't be
    // worked out once and kept.
    EXPECT_EQ(gun->SliderRect().x, 1920 * 0.05f);
    EXPECT_EQ(gun->SliderRect().y, 1080 * 0.58f);
    // The screen size is global, so it is put back for the tests that follow. A failed EXPECT
    // above does not skip this line.
    Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
}

// While the bullet-follow camera has the view, nothing of the HUD is drawn and the widgets
// lifted over the scope are hidden; all of it comes back with the view.
TEST_F(SniperHudTest, TheHudStepsAsideWhileTheKillCamHasTheView) {
    // With both flags false the mark reads plain "HIT". It is set before the action starts, so the
    // hit arrives while the view is taken.
    Qk_Globals::targetHits = {Qk_Globals::targetHits.count + 1, false, false};
    actionCamera->ActionBullet(1);
    Steps(1);
    EXPECT_TRUE(Qk_ActionCamera::HoldsTheView());
    EXPECT_TRUE(overlay->hidden);
    EXPECT_FALSE(DrewSlider());
    EXPECT_FALSE(Drew("x1.0"));
    EXPECT_FALSE(Drew("HIT"));
    // These 55 frames outlast the 48 that a mark stays at 60 frames a second, so finding "HIT"
    // afterwards shows that its time did not run out unseen.
    Steps(55);  // the action ends after a second of real time
    EXPECT_FALSE(Qk_ActionCamera::HoldsTheView());
    EXPECT_FALSE(overlay->hidden);
    EXPECT_TRUE(DrewSlider());
    EXPECT_TRUE(Drew("HIT")) << "the mark waited for the view";
}

}  // namespace
