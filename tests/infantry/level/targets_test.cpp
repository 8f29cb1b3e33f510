/*
 * Checks shooting targets and explosive barrels in a physics scene. Damage arrives as a message or
 * a direct call; the tests then step the scene to let flashes fade, targets fall, and blasts
 * spread to whatever stands within their radius. Barrels share one blast template, and the tests
 * follow the chain by counting the copies in the scene.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/MessageNames.h"
#include "infantry/level/ExplosiveBarrel.h"
#include "infantry/level/ShootingTarget.h"
#include "infantry/weapons/DamageFixture.h"
#include "infantry/weapons/ExplosionDamage.h"

using namespace engine;

namespace {

class TargetTest : public DamageTest {
protected:
    ShootingTarget* MakeTarget(Vector3 at, float hitPoints = 100) {
        BoxCollider* box = Box("Target", at);
        GameObject* object = box->gameObject();
        // Switched off while it is put together, so the target wakes with its colour and hit
        // points already set.
        object->SetActive(false);
        object->AddComponent<MeshRenderer>()->color = Color(0.9f, 0.9f, 0.9f, 1);
        auto* target = object->AddComponent<ShootingTarget>();
        target->hitPoints = hitPoints;
        object->SetActive(true);
        return target;
    }

    ExplosiveBarrel* MakeBarrel(Vector3 at) {
        GameObject* object = Box("Barrel", at)->gameObject();
        object->SetActive(false);
        auto* barrel = object->AddComponent<ExplosiveBarrel>();
        barrel->explosion = blast;
        object->SetActive(true);
        return barrel;
    }

    void SetUp() override {
        DamageTest::SetUp();
        blast = scene->CreateTemplate("Blast");
        blast->AddComponent<ExplosionDamage>()->explosionRadius = 3;
    }

    GameObject* blast = nullptr;
};

TEST_F(TargetTest, DamageFlashesTheTargetAndAtZeroItFallsAndCountsAsDown) {
    ShootingTarget* target = MakeTarget({0, 0, 5});
    MakeTarget({5, 0, 5});
    EXPECT_EQ(ShootingTarget::Remaining(*scene), 2);
    // Sent as an int here and as a float below, and both must reach ApplyDamage. 100 - 60 leaves
    // 40, which the second hit takes to exactly 0.
    target->gameObject()->SendMessageUpwards(game::Messages::ApplyDamage, 60, false);  // a bullet
    auto* surface = target->GetComponent<MeshRenderer>();
    EXPECT_EQ(surface->color.r, target->flashColor.r);
    EXPECT_FALSE(target->downed);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(surface->color.g, 0.9f);
    target->gameObject()->SendMessageUpwards(game::Messages::ApplyDamage, 40.0f, false);
    EXPECT_TRUE(target->downed);
    EXPECT_EQ(ShootingTarget::Remaining(*scene), 1);
    EXPECT_EQ(ShootingTarget::Count(*scene), 2);
    StepSeconds(target->fallTime + 0.05f);
    EXPECT_NEAR(target->transform()->eulerAngles().x, 90, 0.1f);
    target->ApplyDamage(10);  // a downed target stays down and takes nothing
    EXPECT_FLOAT_EQ(target->health, 0);
}

TEST_F(TargetTest, ABarrelExplodesOnceAndSetsOffItsNeighbour) {
    ExplosiveBarrel* first = MakeBarrel({0, 0, 0});
    // A Ref turns false once its barrel is destroyed, where a plain pointer would dangle.
    const Ref<ExplosiveBarrel> second(MakeBarrel({2, 0, 0}));
    // Within the radius of 3 from both barrels: 2.2 from the first, and the root of 2² + 2.2²,
    // about 2.97, from the second. With 1000 hit points it outlasts both blasts, so their damage
    // can be measured.
    ShootingTarget* target = MakeTarget({0, 0, 2.2f}, 1000);
    first->ApplyDamage(50);
    EXPECT_TRUE(first->exploded);
    Steps(1);  // the first blast sets the second barrel off, which is gone at the frame's end
    EXPECT_FALSE(second);
    Steps(2);  // the second blast, which reaches the target too
    size_t blasts = 0;
    for (GameObject* object : scene->objects()) {
        blasts += object->name == "Blast" ? 1 : 0;
    }
    // The template is not among the scene's objects, so two blasts count as 2, not 3.
    EXPECT_EQ(blasts, 2u);
    EXPECT_EQ(scene->FindPath("Barrel"), nullptr);
    EXPECT_LT(target->health, 1000);
    // Above 800: a blast that hit the target twice, or at full strength at this distance, could
    // take it lower.
    EXPECT_GT(target->health, 1000 - 2 * 100);  // once per blast, with falloff
}

TEST_F(TargetTest, ABarrelWithoutAnExplosionIsToldAndStillGoes) {
    ExplosiveBarrel* barrel = MakeBarrel({0, 0, 0});
    // Cleared after the barrel woke, so the missing blast is noticed when it goes off.
    barrel->explosion = nullptr;
    barrel->ApplyDamage(100);
    Steps(1);
    EXPECT_EQ(Log::CountContaining("explosion is not set"), 1u);
    EXPECT_EQ(scene->FindPath("Barrel"), nullptr);
}

}  // namespace
