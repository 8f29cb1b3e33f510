/*
 * Aims a rifle through the scenario runner's aim_at step, fires it and reads the outcome from
 * GameManager's static fields. SetUp builds the player, camera, rifle and bullet template; a test
 * then places tagged parts, calls AimAt and shoots with FireNextFrame. The aim is taken once, one
 * frame before the shot, so the step has to allow for what the target does after it.
 */
#include <nlohmann/json.hpp>

#include "SniperFixture.h"
#include "engine/Camera.h"
#include "engine/Preferences.h"
#include "engine/ScenarioAddress.h"
#include "engine/ScenarioRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/PathMover.h"
#include "run/TerroristHit.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/Hit_Body.h"
#include "sniper/Hit_Head.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/SniperScenarioSteps.h"

using namespace engine;

namespace {

// A sniper post looking down +z with a loaded rifle, and the runner's aim_at step.
class AimAtTest : public SniperTest {
protected:
    void SetUp() override {
        SniperTest::SetUp();
        RegisterSniperScenarioSteps();
        GameObject* player = Object("Player", {0, 0, 0});
        player->SetTag("Player");
        controller = player->AddComponent<FPSController>();
        auto* camera = Object("View", {0, 1.6f, 0}, player->transform())->AddComponent<Camera>();
        GameObject* rifle = Object("Rifle", {0.2f, 1.4f, 0.3f}, player->transform());
        gun = rifle->AddComponent<Gun>();
        gun->NormalCamera.Reset(camera);
        // The gun fires clones of this template. Without gravity the shot flies straight, so a
        // miss can only come from the aim.
        GameObject* bullet = scene->CreateTemplate("Bullet");
        bullet->AddComponent<Rigidbody>()->useGravity = false;
        bullet->AddComponent<Qk_Bullet>();
        gun->Bullets.Reset(bullet);
    }

    template <class Receiver>
    GameObject* AddPart(const std::string& name, Vector3 position, GameObject* root = nullptr) {
        GameObject* part = Object(name, position, root ? root->transform() : nullptr);
        part->SetTag("Terrorist");
        part->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        part->AddComponent<TerroristHit>();
        part->AddComponent<Receiver>();
        return part;
    }

    // Calls the registered handler directly instead of running a whole scenario, so a
    // ScenarioError reaches the test's EXPECT_THROW.
    void AimAt(const nlohmann::json& target) {
        ScenarioContext context(engine, Preferences::Store(), 1.0 / 50, ".");
        FindScenarioStep("aim_at")->handler(context, {{"aim_at", target}});
    }

    // Fires in the next frame and lets the bullet fly.
    void FireNextFrame() {
        Steps(1);
        gun->Shoot();
        Steps(30);
    }

    FPSController* controller = nullptr;
    Gun* gun = nullptr;
};

TEST_F(AimAtTest, LeadsAWalkingTarget) {
    GameObject* walker = Object("Walker", {-10, 1, 200});
    auto* mover = walker->AddComponent<platform::PathMover>();
    // At 200 m a 790 m/s bullet needs about 0.25 s, in which the walker covers 1.5 m. The box is
    // only 0.2 m wide on either side of its centre, so aiming at where it stands now would miss.
    mover->waypoints = {{-10, 1, 200}, {10, 1, 200}};
    mover->speed = 6;
    mover->turnSpeed = 0;
    AddPart<Hit_Body>("Body", {-10, 1, 200}, walker);
    Steps(30);  // past the rifle's fire rate, and walking
    AimAt({{"tag", "Terrorist"}});
    FireNextFrame();
    EXPECT_TRUE(GameManager::islevelWin);
}

TEST_F(AimAtTest, ANamedPartOfATarget) {
    AddPart<Hit_Body>("Body", {3, 1, 120});
    // Both parts carry the same tag and stand 6 m apart, so only the name can pick this one; the
    // 300 below proves that the head was struck.
    AddPart<Hit_Head>("Head", {-3, 1.9f, 120});
    Steps(30);
    AimAt({{"tag", "Terrorist"}, {"name", "Head"}});
    FireNextFrame();
    EXPECT_TRUE(GameManager::islevelWin);
    EXPECT_EQ(GameManager::HeadShot, 300);
}

TEST_F(AimAtTest, NothingToAimAtIsAnErrorOfTheScenario) {
    // A valid target stands in the scene, so the three throws come from the requests: an unused
    // tag, a name that no tagged part has, and a string in place of an object.
    AddPart<Hit_Body>("Body", {0, 1, 50});
    EXPECT_THROW(AimAt({{"tag", "Civillian"}}), ScenarioError);
    EXPECT_THROW(AimAt({{"tag", "Terrorist"}, {"name", "Head"}}), ScenarioError);
    EXPECT_THROW(AimAt("Terrorist"), ScenarioError);
}

}  // namespace
