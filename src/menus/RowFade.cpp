/*
 * Records the graphics of each card and their designed alphas once in Start, then rewrites those
 * alphas in every LateUpdate from the card's horizontal overlap with the view. The factor
 * multiplies the recorded alpha, not the current one, so fades do not build up from frame to
 * frame. A card added to the row after Start is not tracked.
 */
#include "menus/RowFade.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

constexpr const char* kStart = "Start";

// The share of `card`'s width that lies inside `view`, 0..1.
float VisibleShare(const Rect& card, const Rect& view) {
    // A card without width would divide by zero below; it counts as fully visible.
    if (card.width <= 0) {
        return 1;
    }
    // Negative when the card lies wholly beside the view; the clamp turns that into 0.
    const float inside = std::min(card.xMax(), view.xMax()) - std::max(card.x, view.x);
    return std::clamp(inside / card.width, 0.0f, 1.0f);
}

}  // namespace

void RowFade::Fields(FieldVisitor& visitor) {
    FIELD(power);
    STATE(scrollRect);
}

void RowFade::Start() {
    scrollRect = GetComponent<ScrollRect>();
    ScrollRect* scroll = missing_.Require(*this, scrollRect, kStart, "scrollRect");
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) {
        if (scroll) {
            missing_.Report(*this, kStart, "the content of scrollRect");
        }
        return;
    }
    for (Transform* cell : content->transform()->children()) {
        Card card{cell->gameObject(), {}};
        for (Graphic* graphic : cell->gameObject()->GetComponentsInChildren<Graphic>(true)) {
            card.parts.push_back({graphic, graphic->color.a});
        }
        cards_.push_back(std::move(card));
    }
}

void RowFade::LateUpdate() {
    if (!scrollRect) {
        return;
    }
    const Rect view = scrollRect->viewRect();
    for (Card& card : cards_) {
        const RectTransform* area =
            card.object ? card.object->GetComponent<RectTransform>() : nullptr;
        if (!area) {
            continue;
        }
        // With power 2, a card 100 wide with 20 inside has share 0.2 and fade 0.04, so a part
        // designed at alpha 0.5 is drawn at 0.02.
        const float fade = std::pow(VisibleShare(area->screenRect(), view), power);
        for (Part& part : card.parts) {
            if (part.graphic) {
                part.graphic->color.a = part.alpha * fade;
            }
        }
    }
}
