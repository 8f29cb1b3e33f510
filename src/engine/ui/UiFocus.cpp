#include "engine/ui/UiFocus.h"

#include <cmath>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/ui/ActiveTree.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

constexpr float kStickPushed = 0.5f;  // a stick past this reads as a direction
constexpr float kCrossWeight = 2;     // sideways distance counts this much more than along
constexpr float kOutline = 3;         // pixels
constexpr int kSliderSteps = 10;      // a slider without whole numbers crosses in this many
const Color kOutlineColor{1, 0.8f, 0.2f, 1};

Ref<Selectable>& Focused() {
    static Ref<Selectable> focused;
    return focused;
}

bool IsUnder(const GameObject* object, const GameObject& ancestor) {
    for (const Transform* at = object ? object->transform() : nullptr; at; at = at->parent()) {
        if (at->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// Reading order: the top row first, left to right within it.
bool ReadsBefore(const Rect& a, const Rect& b) {
    return a.y < b.y - 1 || (std::fabs(a.y - b.y) <= 1 && a.x < b.x);
}

}  // namespace

GameObject* UiFocus::FocusedObject() {
    Selectable* widget = Focused().get();
    return widget ? widget->gameObject() : nullptr;
}

void UiFocus::Clear() {
    Focused().Reset(nullptr);
    shown_ = false;
    heldDirection_ = Vector2::zero();
}

void UiFocus::Step(const std::vector<Canvas*>& canvases, const HitTest& hitTest,
                   float realDeltaTime) {
    const bool pointerUsed =
        Input::GetAxisRaw("Mouse X") != 0 || Input::GetAxisRaw("Mouse Y") != 0 ||
        (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    // While play runs (the live driver holds the pointer) the pad belongs to the player.
    if (pointerUsed || Input::pointerCaptureWanted()) {
        Clear();
        return;
    }
    const Vector2 direction = HeldDirection();
    const bool moves = DirectionRepeats(direction, realDeltaTime);
    const bool pressed = Input::GetGamepadButtonDown(GamepadButton::A);
    if (!shown_ && !moves && !pressed) {
        return;
    }
    const std::vector<Candidate> candidates = Candidates(canvases, hitTest);
    const auto current = std::ranges::find(candidates, Focused().get(), &Candidate::widget);
    if (current == candidates.end()) {
        // The first pad use, or the focused widget went away: the first one shown takes it.
        Focused().Reset(candidates.empty() ? nullptr : candidates.front().widget);
        shown_ = !candidates.empty();
        focusedRect_ = candidates.empty() ? Rect{} : candidates.front().rect;
        return;
    }
    focusedRect_ = current->rect;
    shown_ = true;
    if (moves && !StepSlider(direction)) {
        Move(direction, candidates);
    } else if (pressed) {
        Press();
    }
}

std::vector<UiFocus::Candidate> UiFocus::Candidates(const std::vector<Canvas*>& canvases,
                                                    const HitTest& hitTest) const {
    std::unordered_map<const GameObject*, int> drawOrder;
    std::vector<Candidate> found;
    for (Canvas* canvas : canvases) {
        ForEachActiveInTree(*canvas->gameObject(), [&](GameObject& object) {
            drawOrder.emplace(&object, static_cast<int>(drawOrder.size()));
            const RectTransform* area = object.GetComponent<RectTransform>();
            Selectable* widget = object.GetComponent<Selectable>();
            if (!area || !widget || !widget->AcceptsPress()) {
                return;
            }
            const Rect rect = area->screenRect();
            if (rect.width > 0 && rect.height > 0) {
                found.push_back({widget, rect});
            }
        });
    }
    // A widget under a panel drawn over its middle (a window opened on top) is out of reach;
    // one scrolled out of its view or off the screen stays in, to be brought into view.
    std::erase_if(found, [&](const Candidate& candidate) {
        const GameObject& widget = *candidate.widget->gameObject();
        const GameObject* hit = hitTest(candidate.rect.center());
        const auto order = hit ? drawOrder.find(hit) : drawOrder.end();
        return order != drawOrder.end() && order->second > drawOrder.at(&widget) &&
               !IsUnder(hit, widget);
    });
    std::ranges::stable_sort(found, ReadsBefore, &Candidate::rect);
    return found;
}

// Screen axes, y down; the d-pad first, else the left stick's stronger axis.
Vector2 UiFocus::HeldDirection() const {
    const auto held = [](GamepadButton button) { return Input::GetGamepadButton(button); };
    if (held(GamepadButton::DPadUp)) {
        return {0, -1};
    }
    if (held(GamepadButton::DPadDown)) {
        return {0, 1};
    }
    if (held(GamepadButton::DPadLeft)) {
        return {-1, 0};
    }
    if (held(GamepadButton::DPadRight)) {
        return {1, 0};
    }
    const float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
    const float y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    if (std::fabs(x) < kStickPushed && std::fabs(y) < kStickPushed) {
        return Vector2::zero();
    }
    if (std::fabs(x) >= std::fabs(y)) {
        return {x > 0 ? 1.0f : -1.0f, 0};
    }
    return {0, y > 0 ? -1.0f : 1.0f};  // the stick's up is the screen's up
}

// A new direction moves at once; held, it moves again after the delay, then at the interval.
bool UiFocus::DirectionRepeats(Vector2 direction, float realDeltaTime) {
    const bool fresh = direction != heldDirection_;
    heldDirection_ = direction;
    if (direction == Vector2::zero()) {
        return false;
    }
    if (fresh) {
        repeatIn_ = kRepeatDelay;
        return true;
    }
    repeatIn_ -= realDeltaTime;
    if (repeatIn_ > 0) {
        return false;
    }
    repeatIn_ += kRepeatInterval;
    return true;
}

// The nearest widget ahead in the direction, sideways distance weighing more; none ahead
// keeps the focus where it is.
void UiFocus::Move(Vector2 direction, const std::vector<Candidate>& candidates) {
    const Vector2 from = focusedRect_.center();
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& candidate : candidates) {
        const Vector2 offset = candidate.rect.center() - from;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (candidate.widget == Focused().get() || along < 1) {
            continue;
        }
        const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + kCrossWeight * across;
        if (!best || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    if (best) {
        Focused().Reset(best->widget);
        focusedRect_ = best->rect;
    }
}

// Left and right move a focused slider's value a step instead of the focus.
bool UiFocus::StepSlider(Vector2 direction) {
    auto* slider = dynamic_cast<Slider*>(Focused().get());
    if (!slider || direction.x == 0) {
        return false;
    }
    const float step =
        slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / kSliderSteps;
    slider->SetValue(slider->value + direction.x * step);
    return true;
}

// A full click in the widget's middle; a slider takes no press (it would jump to the middle).
void UiFocus::Press() {
    Selectable* widget = Focused().get();
    if (!widget || dynamic_cast<Slider*>(widget)) {
        return;
    }
    const Vector2 middle = focusedRect_.center();
    const PointerEvent event{0, middle, middle, Vector2::zero()};
    widget->OnPointerDown(event);
    widget->OnPointerUp(event);
    widget->OnPointerClick(event);
}

void UiFocus::Draw(GuiDrawList& list) const {
    const Selectable* widget = Focused().get();
    const RectTransform* area = widget ? widget->GetComponent<RectTransform>() : nullptr;
    if (!shown_ || !area) {
        return;
    }
    const Rect r = area->screenRect();  // where it stands now, after this frame's scrolling
    const Rect edges[] = {
        {r.x - kOutline, r.y - kOutline, r.width + 2 * kOutline, kOutline},
        {r.x - kOutline, r.yMax(), r.width + 2 * kOutline, kOutline},
        {r.x - kOutline, r.y, kOutline, r.height},
        {r.xMax(), r.y, kOutline, r.height},
    };
    const Texture2D& white = *Texture2D::White();
    const Rect everywhere{0, 0, static_cast<float>(Screen::width()),
                          static_cast<float>(Screen::height())};
    for (const Rect& edge : edges) {
        list.AddQuad(white, edge, Rect{0, 0, 1, 1}, kOutlineColor, everywhere);
    }
}

}  // namespace engine
