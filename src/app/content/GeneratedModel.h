#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Light.h"

namespace app {

// Builds a model from the built-in shapes as child objects of its object when it wakes:
// "Humanoid" (1.8 m tall, feet at the origin, facing forward; parts "Head", "Body",
// "LeftArm", "RightArm", "LeftLeg", "RightLeg", the limbs pivoting at shoulder and hip so
// clips can swing them), "Rifle" (a bolt-action sniper rifle: grip at the origin, muzzle
// forward, 1.15 m out) or "SemiAutoRifle" (a semi-automatic one, muzzle 0.95 m out); both rifles
// have the parts "Stock", "Receiver", "Barrel", "Scope", "Magazine" and "Bolt", which their clips
// move. An object that already holds the parts (a clone) is left as it is.
class GeneratedModel final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    void Awake() override;

    // Designer fields
    std::string model = "Humanoid";                   // "Humanoid", "Rifle" or "SemiAutoRifle"
    engine::Color primaryColor{0.3f, 0.35f, 0.25f};   // humanoid: shirt; rifles: metal
    engine::Color secondaryColor{0.2f, 0.2f, 0.22f};  // humanoid: trousers; rifles: stock, grip
    engine::Color skinColor{0.86f, 0.67f, 0.52f};     // humanoid: head and hands

private:
    void BuildHumanoid();
    void BuildRifle();
    void BuildSemiAutoRifle();
};

// The app's content components: GeneratedModel, CharacterLook, LevelLook, RectViewport,
// ShowcaseHud, ShowcaseBanner.
void RegisterContentComponents(engine::ComponentRegistry& registry);

}  // namespace app
