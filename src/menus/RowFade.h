#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

namespace engine {
class Graphic;
class ScrollRect;
}  // namespace engine

// On a scroll view whose content is a row of cards: a card fades with the share of it the view
// cuts off, so the view's edge never shows half a card or half a word; a card fully inside is
// drawn as designed.
class RowFade : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Callbacks
    void Start() override;
    void LateUpdate() override;  // after the row moved and was laid out this frame

    // Designer fields
    float power = 2;  // alpha = visible share ^ power: a sliver at the edge is all but gone

    // Runtime state
    engine::Ref<engine::ScrollRect> scrollRect;  // on its own object

private:
    struct Part {
        engine::Ref<engine::Graphic> graphic;
        float alpha;  // as designed
    };
    struct Card {
        engine::Ref<engine::GameObject> object;
        std::vector<Part> parts;
    };
    std::vector<Card> cards_;
    engine::MissingReference missing_{"RowFade"};
};
