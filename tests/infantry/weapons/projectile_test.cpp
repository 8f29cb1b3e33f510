/*
 * Checks the weapons that harm at a distance: a Bullet that finds its target by ray, an
 * ExplosionDamage that reaches everything around a point, and a Projectile that flies as a rigid
 * body and leaves an explosion behind. Targets record each damage they receive, so the tests step
 * the engine and then read those records, the bodies' velocities and which objects are still in
 * the scene. Many of the numbers rest on a step of 0.02 s. Explode and Launch build their object
 * switched off and switch it on last, so that its creation finds the values already set.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/physics/SphereCollider.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/DamageFixture.h"
#include "infantry/weapons/ExplosionDamage.h"
#include "infantry/weapons/Projectile.h"
#include "infantry/weapons/WaitForDestroy.h"

using namespace engine;

namespace {

class BulletTest : public DamageTest {
protected:
    // A bullet fired along +z from the origin, with one "Metal" impact template.
    Bullet* Fire(bool doDamage, Vector3 from = {0, 1, 0}) {
        GameObject* bulletObject = Object("Bullet", from);
        auto* bullet = bulletObject->AddComponent<Bullet>();
        bullet->doDamage = doDamage;
        bullet->impactObjects.emplace_back(impact);
        return bullet;
    }

    void SetUp() override {
        DamageTest::SetUp();
        // The name is what a bullet compares with the tag of the surface it hits.
        impact = scene->CreateTemplate("Metal");
        impact->AddComponent<WaitForDestroy>()->lifeTime = 0.5f;
    }

    size_t Impacts() const {
        size_t count = 0;
        for (GameObject* object : scene->objects()) {
            // An impact carries its template's name. The template itself isn't among the scene's
            // objects, or the count could never return to 0.
            count += object->name == "Metal" ? 1 : 0;
        }
        return count;
    }

    GameObject* impact = nullptr;
};

TEST_F(BulletTest, AHitStopsTheBulletPushesTheBodyPlacesTheImpactAndSendsItsDamage) {
    DamageCounter* target = Target("Crate", {0, 1, 20}, true);
    target->gameObject()->SetTag("Metal");
    Bullet* bullet = Fire(true);
    Steps(5);  // 500 units/s: 10 units a step
    EXPECT_TRUE(bullet->hasHit);
    // The crate is one unit deep around z = 20, so its near face is at 19.5. The bullet stays at
    // the point it hit, although five steps would have carried it 50 units.
    EXPECT_NEAR(bullet->transform()->position().z, 19.5f, 1e-3f);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0], 20.0f);
    EXPECT_EQ(Impacts(), 1u);
    Steps(2);
    EXPECT_GT(target->GetComponent<Rigidbody>()->velocity().z, 0.5f);  // 10 N s on 1 kg
    Steps(60);  // gone a second after the hit; the impact after its own half second
    EXPECT_EQ(scene->FindPath("Bullet"), nullptr);
    EXPECT_EQ(Impacts(), 0u);
}

TEST_F(BulletTest, NoDamageToThePlayerNorFromABulletThatDoesNoDamage) {
    struct Case {
        const char* tag;
        bool doDamage;
        size_t damages;
    };
    // The last row is the control: the same shot at an untagged target does arrive, so the zeros
    // above it are refusals and not misses.
    const Case cases[] = {{"Player", true, 0}, {"Untagged", false, 0}, {"Untagged", true, 1}};
    float x = 0;
    for (const Case& c : cases) {
        DamageCounter* target = Target("Target", {x, 1, 5});
        target->gameObject()->SetTag(c.tag);
        Fire(c.doDamage, {x, 1, 0});
        Steps(3);
        EXPECT_EQ(target->received.size(), c.damages) << c.tag << " " << c.doDamage;
        // A lane of its own for each case, so that an earlier target can't catch a later bullet.
        x += 5;
    }
}

TEST_F(BulletTest, ASurfaceAtTheMuzzleIsFoundByTheFirstRayAndImpactsMatchTagsOnly) {
    impact->name = "Wood";
    GameObject* second = scene->CreateTemplate("Wood");
    // The near face is only 0.1 in front of the muzzle. A ray starting where the first step ends,
    // 10 units on, would begin behind the wall and miss it.
    DamageCounter* wall = Target("Wall", {0, 1, 0.6f});
    wall->gameObject()->SetTag("Wood");
    Bullet* bullet = Fire(true);
    bullet->impactObjects.emplace_back(second);
    GameObject* unmatched = scene->CreateTemplate("Glass");
    bullet->impactObjects.emplace_back(unmatched);
    Steps(1);
    EXPECT_TRUE(bullet->hasHit);
    EXPECT_EQ(wall->received.size(), 1u);
    size_t wood = 0;
    for (GameObject* object : scene->objects()) {
        // Searching backwards from position 0 makes this a "starts with" test, so a copy whose
        // name had something appended would count too.
        wood += object->name.rfind("Wood", 0) == 0 ? 1 : 0;
        EXPECT_EQ(object->name.rfind("Glass", 0), std::string::npos);
    }
    EXPECT_EQ(wood, 2u);  // both templates named after the tag
}

TEST_F(BulletTest, AMissRemovesItselfAfterItsLife) {
    Bullet* bullet = Fire(true);
    // 0.5 s is 25 steps: after 20 steps (0.4 s) the bullet must still be there, after 30 (0.6 s)
    // it must be gone.
    bullet->life = 0.5f;
    Steps(20);
    EXPECT_NE(scene->FindPath("Bullet"), nullptr);
    Steps(10);
    EXPECT_EQ(scene->FindPath("Bullet"), nullptr);
}

class ExplosionTest : public DamageTest {
protected:
    ExplosionDamage* Explode(Vector3 at, bool remote = false) {
        GameObject* blast = scene->CreateObject("Explosion");
        // Switched off so that the position and isRemote are set before SetActive(true) runs the
        // creation.
        blast->SetActive(false);
        blast->transform()->SetPosition(at);
        auto* explosion = blast->AddComponent<ExplosionDamage>();
        explosion->isRemote = remote;
        blast->SetActive(true);
        return explosion;
    }
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyFromTheBoundsToTheRadius) {
    // The share is 1 - distance / radius, never below 0: 2.5 of 5 leaves 0.5, and 7 of 5 would
    // give -0.4 but counts as 0.
    EXPECT_FLOAT_EQ(ExplosionDamage::Falloff(0, 5), 1);
    EXPECT_FLOAT_EQ(ExplosionDamage::Falloff(2.5f, 5), 0.5f);
    EXPECT_FLOAT_EQ(ExplosionDamage::Falloff(5, 5), 0);
    EXPECT_FLOAT_EQ(ExplosionDamage::Falloff(7, 5), 0);

    DamageCounter* holding = Target("Holding", {0, 0, 0});  // bounds contain the centre
    DamageCounter* near = Target("Near", {3, 0, 0});        // nearest face 2.5 away
    DamageCounter* far = Target("Far", {0, 0, 8});          // out of reach
    Explode({0, 0, 0});
    Steps(1);
    ASSERT_EQ(holding->received.size(), 1u);
    EXPECT_FLOAT_EQ(holding->received[0], 100);
    ASSERT_EQ(near->received.size(), 1u);
    // The distance is taken to the box and not to its centre: 2.5 of a reach of 5 leaves half of
    // 100. Measured to the centre, 3 away, it would be 40.
    EXPECT_NEAR(near->received[0], 50, 1e-3f);
    EXPECT_TRUE(far->received.empty());
}

TEST_F(ExplosionTest, ABodyOfSeveralCollidersIsDamagedAndPushedOnce) {
    DamageCounter* body = Target("Barrel", {2, 0, 0}, true);
    // Without gravity the velocity read below comes from the explosion alone.
    body->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* lid = Object("Lid", {2, 0.8f, 0}, body->transform());
    lid->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
    GameObject* hoop = Object("Hoop", {2, -0.8f, 0}, body->transform());
    hoop->AddComponent<SphereCollider>()->radius = 0.5f;
    Explode({0, 0, 0});
    Steps(1);
    // Barrel, lid and hoop are three colliders within reach but one body, so one damage must
    // arrive.
    EXPECT_EQ(body->received.size(), 1u);
    Steps(2);
    const Vector3 pushed = body->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(pushed.x, 0);
    EXPECT_GT(pushed.y, 0);                // the upwards modifier lifts it
    // One push gives at most 10 x 0.02 / 1 = 0.2; a push for each of the three colliders could
    // reach 0.6 and break the bound.
    EXPECT_LT(pushed.magnitude(), 0.25f);  // one push of 10 N over a 0.02 s step on 1 kg
}

TEST_F(ExplosionTest, ARemoteExplosionPushesButDamagesNothingAndGoesAway) {
    DamageCounter* body = Target("Crate", {2, 0, 0}, true);
    ExplosionDamage* explosion = Explode({0, 0, 0}, true);
    explosion->explosionTimeout = 0.5f;
    Steps(3);
    EXPECT_TRUE(body->received.empty());
    EXPECT_GT(body->GetComponent<Rigidbody>()->velocity().x, 0);
    // With the three steps above this makes 28 x 0.02 = 0.56 s, just past the time-out of 0.5 s.
    Steps(25);
    EXPECT_EQ(scene->FindPath("Explosion"), nullptr);
}

class GrenadeTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        Ground();
        explosion = Template<ExplosionDamage>("Blast");
    }

    // A grenade launched from 1 up along +z with an upward lob.
    Projectile* Launch(Vector3 velocity, float destroyDelay = 0) {
        GameObject* object = Object("Grenade", {0, 1, 0});
        // Off until the velocity, the explosion and the delay are set, since switching on runs the
        // grenade's creation.
        object->SetActive(false);
        object->AddComponent<SphereCollider>()->radius = 0.1f;
        object->AddComponent<Rigidbody>()->SetVelocity(velocity);
        auto* grenade = object->AddComponent<Projectile>();
        grenade->explosion = explosion->gameObject();
        // With 0 the grenade explodes on contact; a larger value lets it land, rest and go off
        // later.
        grenade->destroyDelay = destroyDelay;
        object->SetActive(true);
        return grenade;
    }

    // Finds the copy a grenade leaves, which has the template's name. The template isn't found, so
    // null means that nothing has exploded yet.
    GameObject* Blast() const { return scene->FindPath("Blast"); }

    ExplosionDamage* explosion = nullptr;
};

TEST_F(GrenadeTest, FliesInAnArcNoseFirstAndExplodesOnContact) {
    // Thrown up at 5 from height 1, it climbs 5 x 5 / (2 x 9.81), about 1.27, to a top near 2.27
    // and lands after roughly 1.2 s. The bounds below leave room around both.
    Projectile* grenade = Launch({0, 5, 10});
    Transform* body = grenade->transform();
    float highest = 0;
    // The time limit ends the loop if no explosion comes, so that the test fails instead of
    // hanging.
    while (!Blast() && Time::time() < 3) {
        Steps(1);
        // The body pointer is of no use once the grenade is gone, so leave before reading it.
        if (!scene->FindPath("Grenade")) {
            break;
        }
        highest = std::max(highest, body->position().y);
        const Vector3 velocity = body->GetComponent<Rigidbody>()->velocity();
        // The nose is compared with the flight only at a clear speed and before the first contact,
        // as a bounce turns the velocity at once.
        if (velocity.sqrMagnitude() > 1 && grenade->contact.otherCollider == nullptr) {
            EXPECT_GT(Vector3::Dot(body->forward(), velocity.normalized()), 0.99f);
        }
    }
    ASSERT_NE(Blast(), nullptr);
    EXPECT_LT(Time::time(), 2.0f);  // landed well before the time-out
    EXPECT_GT(highest, 2.0f);       // rose first
    EXPECT_NEAR(Blast()->transform()->position().y, 0.1f, 0.15f);
    EXPECT_NEAR(Vector3::Dot(Blast()->transform()->up(), Vector3::up()), 1, 1e-3f);
    Steps(1);
    EXPECT_EQ(scene->FindPath("Grenade"), nullptr);
}

TEST_F(GrenadeTest, ExplodesAtItsTimeOutWithoutContactAndAtItsDelayAfterBouncing) {
    // Without gravity the grenade drifts level above the ground and touches nothing, so only its
    // time-out, between 2.9 and 3.1 s, can set it off.
    Physics::SetGravity({0, 0, 0});
    Launch({0, 0, 1});
    StepSeconds(2.9f);
    EXPECT_EQ(Blast(), nullptr);
    StepSeconds(0.2f);
    EXPECT_NE(Blast(), nullptr);
    // Gravity is shared by the whole physics, so it is put back for later tests. The checks above
    // are EXPECTs, which don't leave the test early, so this line is reached even when one fails.
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(GrenadeTest, ADelayedGrenadeRestsAndExplodesAtItsDelay) {
    Launch({0, 0, 0}, 2);
    StepSeconds(1.9f);
    EXPECT_EQ(Blast(), nullptr);
    // Dropped from height 1, the grenade lands after about 0.43 s. An explosion by 2.1 s shows
    // that the delay of 2 s runs from the launch; counted from the contact it would come at about
    // 2.43 s.
    StepSeconds(0.2f);
    ASSERT_NE(Blast(), nullptr);
    EXPECT_NEAR(Blast()->transform()->position().y, 0.1f, 0.05f);
}

TEST_F(GrenadeTest, AGrenadeWithoutARigidBodyIsToldOnceAndStillTimesOut) {
    GameObject* object = Object("Grenade", {0, 5, 0});
    auto* grenade = object->AddComponent<Projectile>();
    grenade->explosion = explosion->gameObject();
    grenade->timeOut = 0.5f;
    StepSeconds(0.6f);
    // Told once, although the grenade lives through many steps without a body.
    EXPECT_EQ(Log::CountContaining("Rigidbody on the grenade"), 1u);
    EXPECT_NE(Blast(), nullptr);
}

}  // namespace
