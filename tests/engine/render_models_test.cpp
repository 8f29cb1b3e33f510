#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/content/CharacterLook.h"
#include "app/content/GeneratedModel.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::Transform;

class GeneratedModelTest : public EngineTest {
protected:
    GameObject* Build(const char* model) {
        GameObject* built = nullptr;
        Load([&](engine::Scene& scene) {
            built = scene.CreateObject(model);
            built->SetLayer(8);
            auto component = std::make_unique<app::GeneratedModel>();
            component->model = model;  // set before it wakes, as the scene loader does
            built->Attach(std::move(component));
        });
        return built;
    }
};

TEST_F(GeneratedModelTest, HumanoidHasNamedPartsWhereABodyHasThem) {
    GameObject* humanoid = Build("Humanoid");
    Transform* root = humanoid->transform();
    for (const char* part : {"Head", "Body", "LeftArm", "RightArm", "LeftLeg", "RightLeg"}) {
        EXPECT_NE(root->Find(part), nullptr) << part;
    }
    const float head = root->Find("Head")->position().y;
    const float body = root->Find("Body")->position().y;
    EXPECT_GT(head, body);
    EXPECT_GT(head, 1.5f);
    EXPECT_LT(head, 1.8f);
    // Head and Body are drawn themselves, so a hit on them is a hit on what is seen.
    EXPECT_NE(root->Find("Head")->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(root->Find("Body")->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
    // Limbs pivot at the joint: swinging the arm moves its hand.
    Transform* arm = root->Find("LeftArm");
    const engine::Vector3 hand = arm->Find("End")->position();
    arm->SetLocalEulerAngles({-90, 0, 0});
    EXPECT_GT(engine::Vector3::Distance(arm->Find("End")->position(), hand), 0.5f);
    EXPECT_EQ(arm->Find("Mesh")->gameObject()->layer(), 8);  // parts keep the model's layer
}

TEST_F(GeneratedModelTest, RifleCastsNoShadowAndClonesAreNotBuiltTwice) {
    GameObject* rifle = Build("Rifle");
    Transform* root = rifle->transform();
    ASSERT_NE(root->Find("Barrel"), nullptr);
    EXPECT_GT(root->Find("Barrel")->position().z, 0.3f);  // the muzzle points forward
    for (Transform* part : root->children()) {
        if (auto* shape = part->gameObject()->GetComponent<engine::MeshRenderer>()) {
            EXPECT_FALSE(shape->castShadows) << part->gameObject()->name;
        }
    }
    const int parts = root->childCount();
    GameObject* clone = engine::Instantiate(*rifle);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform()->childCount(), parts);
}

TEST_F(GeneratedModelTest, AnUnknownModelBuildsNothingAndSaysSo) {
    GameObject* thing = Build("Teapot");
    EXPECT_EQ(thing->transform()->childCount(), 0);
    EXPECT_TRUE(engine::Log::Contains("no model \"Teapot\""));
}

// Pieces take the colour their name asks for; short sleeves show skin, a hat shows only on
// one who wears it, and a piece of another name keeps its own colour.
TEST_F(GeneratedModelTest, CharacterLookDressesPiecesByTheirNames) {
    GameObject* person = nullptr;
    const engine::Color skin{0.5f, 0.4f, 0.3f}, shirt{0.9f, 0.1f, 0.1f}, belt{0.1f, 0.1f, 0.1f};
    Load([&](engine::Scene& scene) {
        person = scene.CreateObject("Person");
        auto piece = [&](const char* name, GameObject* parent) {
            GameObject* object = scene.CreateObject(name, parent->transform());
            object->AddComponent<engine::MeshRenderer>()->color = belt;
            return object;
        };
        piece("Top", person);
        piece("Sleeve", piece("Elbow", person));
        piece("Headwear", piece("Hat", person));
        piece("Belt", person);
        auto look = std::make_unique<app::CharacterLook>();
        look->skin = skin;
        look->top = shirt;
        look->shortSleeves = true;
        person->Attach(std::move(look));
    });
    Transform* root = person->transform();
    auto color = [root](const char* path) {
        return root->Find(path)->gameObject()->GetComponent<engine::MeshRenderer>()->color;
    };
    EXPECT_EQ(color("Top"), shirt);
    EXPECT_EQ(color("Elbow/Sleeve"), skin);
    EXPECT_EQ(color("Belt"), belt);
    EXPECT_FALSE(root->Find("Hat")->gameObject()->activeSelf());
}

}  // namespace
