#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"

namespace app {

// Dresses a character made of named pieces, so one template serves people who look apart:
// each drawn piece named "Skin", "Hair", "Top", "Bottom", "Shoes" or "Headwear" takes that
// colour when the character wakes. "Sleeve" pieces (the forearms) are the top's colour, or
// skin with short sleeves; "Hat" pieces show only on a character who wears one. Other pieces
// keep their own colour.
class CharacterLook final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    void Awake() override;

    // Designer fields
    engine::Color skin{0.86f, 0.67f, 0.52f};
    engine::Color hair{0.2f, 0.14f, 0.1f};
    engine::Color top{0.35f, 0.5f, 0.75f};     // shirt, jacket
    engine::Color bottom{0.3f, 0.28f, 0.35f};  // trousers
    engine::Color shoes{0.12f, 0.1f, 0.08f};
    engine::Color headwear{0.15f, 0.15f, 0.15f};  // hat, cap or head wrap
    bool shortSleeves = false;
    bool hat = false;

private:
    void Dress(engine::Transform& piece);
};

}  // namespace app
