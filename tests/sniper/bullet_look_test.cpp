#include "engine/EngineFixture.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/register_bullet_components.h"

using namespace engine;

namespace {

// Kept apart from the flight tests: the drawing and collision headers do not meet in one file.
class BulletLookTest : public EngineTest {};

TEST_F(BulletLookTest, ACloneShowsItsLookThoughTheTemplateHidIt) {
    RegisterBulletComponents(ComponentRegistry::Instance());
    Scene& scene = Load([](Scene&) {});
    GameObject* bulletTemplate = scene.CreateTemplate("Bullet");
    bulletTemplate->AddComponent<MeshRenderer>()->SetEnabled(false);
    bulletTemplate->AddComponent<Qk_Bullet>();
    GameObject* clone = scene.Instantiate(*bulletTemplate, {0, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(clone->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(bulletTemplate->GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
