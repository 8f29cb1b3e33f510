/*
 * Lays out, draws and feeds input to the widget trees under the outermost canvases. After the
 * update it syncs widgets, turns touches into press, drag and trigger events, steps the gamepad
 * focus and then the scroll views; in the repaint pass it syncs again and builds the draw lists.
 * Hit testing and drawing walk the trees in the same order with the same clipping, so the topmost
 * graphic drawn is the one found. Both read a per-object cache of UI components, which has to be
 * refreshed before a walk whenever such components were made or removed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/ActiveTree.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/GuiOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPart.h"

namespace engine {

namespace {

Rect ScreenArea() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Calls `each` for every switched-on component of the list.
template <class T, class Each>
void ForEachLive(const std::vector<T*>& parts, Each&& each) {
    for (T* part : parts) {
        if (part->isActiveAndEnabled()) {
            each(*part);
        }
    }
}

// What children of the object are cut to: a scroll view cuts its inside to its viewport.
Rect ChildClip(const UiObjectParts& parts, const Rect& clip) {
    // Several live scroll views on one object narrow the area in turn. The object's own graphics
    // are not cut by this, because callers use the result for the children alone.
    Rect inner = clip;
    ForEachLive(parts.scrolls,
                [&](ScrollRect& scroll) { inner = Rect::Intersect(inner, scroll.viewRect()); });
    return inner;
}

// The nearest behaviour of kind T that `accepts`, from the object up to the root.
template <class T, class Accepts>
Behaviour* NearestHandler(GameObject* object, Accepts&& accepts) {
    // Climbs when no component here accepts, so a press on a label inside a button reaches the
    // button. A null object gives null.
    for (; object; object = object->transform()->parent()
                                ? object->transform()->parent()->gameObject()
                                : nullptr) {
        for (const auto& component : object->components()) {
            auto* handler = dynamic_cast<T*>(component.get());
            if (handler && accepts(*handler)) {
                return dynamic_cast<Behaviour*>(component.get());
            }
        }
    }
    return nullptr;
}

Behaviour* PressHandlerAt(GameObject* hit) {
    return NearestHandler<PressHandler>(hit,
                                        [](const PressHandler& h) { return h.AcceptsPress(); });
}

Behaviour* DragHandlerAt(GameObject* hit) {
    return NearestHandler<DragHandler>(hit, [](const DragHandler& h) { return h.AcceptsDrag(); });
}

EventTrigger* TriggerAt(GameObject* hit) {
    // The cast down holds because the search matches nothing but EventTrigger components.
    return static_cast<EventTrigger*>(NearestHandler<EventTrigger>(
        hit, [](const EventTrigger& trigger) { return trigger.isActiveAndEnabled(); }));
}

// The object's switched-on GuiOverlay, if it has one.
const GuiOverlay* OverlayOf(const UiObjectParts& parts) {
    const GuiOverlay* overlay = parts.overlay;
    return overlay && overlay->isActiveAndEnabled() ? overlay : nullptr;
}

template <class T>
void AddIfOfType(Component* part, std::vector<T*>& list) {
    if (auto* typed = dynamic_cast<T*>(part)) {
        list.push_back(typed);
    }
}

// Each component once, into the lists of every kind it is.
UiObjectParts FindParts(const GameObject& object) {
    UiObjectParts parts;
    for (const auto& component : object.components()) {
        Component* part = component.get();
        // The first rectangle and the first overlay on the object win; the other kinds are kept in
        // full, in component order.
        if (auto* area = dynamic_cast<RectTransform*>(part); area && !parts.area) {
            parts.area = area;
        }
        if (auto* overlay = dynamic_cast<GuiOverlay*>(part); overlay && !parts.overlay) {
            parts.overlay = overlay;
        }
        AddIfOfType(part, parts.graphics);
        AddIfOfType(part, parts.scrolls);
        AddIfOfType(part, parts.grids);
        AddIfOfType(part, parts.sliders);
        AddIfOfType(part, parts.toggles);
        AddIfOfType(part, parts.selectables);
    }
    return parts;
}

}  // namespace

// Presses, focus and cached parts refer to objects of the scene, so they are dropped before those
// objects go.
void UiSystem::SceneUnloading(Scene& /*scene*/) {
    pointers_.clear();
    focus_.Clear();
    parts_.clear();
}

void UiSystem::RefreshParts() {
    // One generation counter covers all UI parts, so a single change empties the whole cache. That
    // ends the references PartsOf has handed out, which is why this runs before a walk and not
    // inside PartsOf.
    if (partsGeneration_ != UiPart::generation()) {
        parts_.clear();
        partsGeneration_ = UiPart::generation();
    }
}

const UiObjectParts& UiSystem::PartsOf(const GameObject& object) {
    auto found = parts_.find(&object);
    if (found == parts_.end()) {
        found = parts_.emplace(&object, FindParts(object)).first;
    }
    return found->second;
}

void UiSystem::AfterUpdate(Scene& /*scene*/) {
    // Layout comes first so that pointers and focus test against current rectangles. Scroll views
    // step last, after any drag of this frame has reached them.
    CollectCanvases();
    SyncWidgets();
    HandlePointers();
    const float deltaTime = Time::unscaledDeltaTime();
    focus_.Step(
        canvases_, [this](Vector2 point) { return HitTest(point); }, deltaTime);
    // Handlers called by the pointers or the focus may have made or removed parts since the last
    // refresh.
    RefreshParts();
    for (Canvas* canvas : canvases_) {
        ForEachActiveInTree(*canvas->gameObject(), [&](GameObject& object) {
            ForEachLive(PartsOf(object).scrolls,
                        [&](ScrollRect& scroll) { scroll.Step(deltaTime); });
        });
    }
}

void UiSystem::EndGuiPass(GuiPass pass) {
    if (pass != GuiPass::Repaint) {
        return;
    }
    // Done again because clicks, focus moves and scrolling since the update may have opened,
    // closed or moved widgets.
    CollectCanvases();
    SyncWidgets();
    GuiDrawList& list = lists_[building_];
    GuiDrawList& over = overLists_[building_];
    list.Clear();
    over.Clear();
    RefreshParts();
    for (Canvas* canvas : canvases_) {
        Draw(*canvas->gameObject(), {}, ScreenArea(), &list);
    }
    // Added after the canvases so the outline lies above their graphics, but in the ordinary list,
    // apart from overlay content.
    focus_.Draw(list);
    list.Finish();
    over.Finish();
    // The two pairs of lists take turns: after this flip the finished pair is at 1 - building_ and
    // stays untouched until the next repaint has filled the other.
    building_ = 1 - building_;
}

void UiSystem::CollectCanvases() {
    canvases_.clear();
    for (Canvas* canvas : Canvas::active()) {
        const Transform* parent = canvas->transform()->parent();
        // A canvas below another is reached by the walk from the outer one; listing it too would
        // draw and hit it twice.
        const bool nested = parent && parent->gameObject()->GetComponentInParent<Canvas>();
        if (!nested && canvas->isActiveAndEnabled()) {
            canvases_.push_back(canvas);
        }
    }
    // Insertion sort: stable (equal orders keep their switch-on order) and, unlike
    // std::stable_sort, free of a scratch allocation. There are only a few canvases.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        // Lower orders move to the front and so are drawn first, beneath the others: 5, 1, 3
        // becomes 1, 5, 3 and then 1, 3, 5.
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder;
             --j) {
            std::swap(canvases_[j], canvases_[j - 1]);
        }
    }
}

// Visuals are pulled from the values each time, so a state written straight into a field, without
// its setter, still shows.
void UiSystem::SyncWidgets() {
    RefreshParts();
    for (Canvas* canvas : canvases_) {
        ForEachActiveInTree(*canvas->gameObject(), [this](GameObject& object) {
            const UiObjectParts& parts = PartsOf(object);
            ForEachLive(parts.grids, [](GridLayoutGroup& grid) { grid.SetLayout(); });
            ForEachLive(parts.sliders, [](Slider& slider) { slider.SyncVisuals(); });
            ForEachLive(parts.toggles, [](Toggle& toggle) { toggle.SyncGraphic(); });
            ForEachLive(parts.selectables, [](Selectable& widget) { widget.ApplyTint(); });
        });
    }
}

UiSystem::Above UiSystem::Placed(const UiObjectParts& parts, const Above& above) {
    const RectTransform* area = parts.area;
    // Without a rectangle the chain is broken: the children get an empty Above, just as a root
    // canvas does.
    if (!area) {
        return {};
    }
    return {area, area->ResolveUnder(above.area, above.resolved)};
}

// Returns null when no raycast target lies under the point. Refreshes the cache itself, as it is
// also called from the middle of event handling.
GameObject* UiSystem::HitTest(Vector2 screenPoint) {
    RefreshParts();
    HitFound found;
    for (Canvas* canvas : canvases_) {
        Hit(*canvas->gameObject(), {}, ScreenArea(), screenPoint, false, found);
    }
    return found.object;
}

void UiSystem::Hit(GameObject& object, const Above& above, Rect clip, Vector2 point, bool overGui,
                   HitFound& found) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const UiObjectParts& parts = PartsOf(object);
    const GuiOverlay* overlay = OverlayOf(parts);
    if (overlay && overlay->hidden) {
        return;
    }
    // Once set, this holds for the whole subtree, so graphics below an overlay count as over the
    // GUI too.
    overGui = overGui || overlay;
    const Above here = Placed(parts, above);
    if (here.area) {
        // Clipping the rectangle keeps the parts scrolled out of a viewport from taking pointers.
        const Rect rect = Rect::Intersect(here.resolved.rect, clip);
        ForEachLive(parts.graphics, [&](Graphic& graphic) {
            // Later in the walk is drawn later, on top; over the GUI is on top of the rest.
            if (graphic.raycastTarget && rect.Contains(point) && (overGui || !found.overGui)) {
                found = {&object, overGui};
            }
        });
    }
    const Rect inner = ChildClip(parts, clip);
    for (Transform* child : object.transform()->children()) {
        Hit(*child->gameObject(), here, inner, point, overGui, found);
    }
}

void UiSystem::Draw(GameObject& object, const Above& above, Rect clip, GuiDrawList* list) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const UiObjectParts& parts = PartsOf(object);
    const GuiOverlay* overlay = OverlayOf(parts);
    if (overlay && overlay->hidden) {
        return;
    }
    if (overlay) {
        // The whole subtree follows into the overlay list, since the children are handed this
        // pointer.
        list = &overLists_[building_];
    }
    const Above here = Placed(parts, above);
    if (here.area) {
        ForEachLive(parts.graphics, [&](Graphic& graphic) {
            // The vertical scale serves as pixels per unit, so a text of size 14 at scale 2 is set
            // at 28 pixels.
            graphic.Draw(*list, here.resolved.rect, clip, here.resolved.childScale.y);
        });
    }
    const Rect inner = ChildClip(parts, clip);
    for (Transform* child : object.transform()->children()) {
        Draw(*child->gameObject(), here, inner, list);
    }
}

PointerEvent UiSystem::EventOf(const Pointer& pointer, Vector2 position) const {
    // The delta is measured from lastPosition, so an event must be built before that field is
    // updated.
    return {pointer.fingerId, position, pointer.pressPosition, position - pointer.lastPosition};
}

void UiSystem::HandlePointers() {
    const std::vector<Touch>& touches = Input::touches();
    // A finger that vanished without lifting (input reset) counts as cancelled.
    for (size_t i = pointers_.size(); i-- > 0;) {
        const int id = pointers_[i].fingerId;
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [id](const Touch& touch) { return touch.fingerId == id; });
        if (!present) {
            PointerLifted(pointers_[i], pointers_[i].lastPosition, true);
        }
    }
    for (const Touch& touch : touches) {
        // Touches count y from the bottom; rectangles from the top.
        const Vector2 position(touch.position.x,
                               static_cast<float>(Screen::height()) - touch.position.y);
        auto held = std::find_if(pointers_.begin(), pointers_.end(),
                                 [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
        if (touch.phase == TouchPhase::Began) {
            // A second start for a finger still held means its end was missed; the old press is
            // cancelled before the new one begins.
            if (held != pointers_.end()) {
                PointerLifted(*held, held->lastPosition, true);
            }
            PointerBegan(touch.fingerId, position);
        } else if (held == pointers_.end()) {
            continue;  // went down outside any widget's frame, or before this system
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            PointerLifted(*held, position, touch.phase == TouchPhase::Canceled);
        } else {
            PointerMoved(*held, position);
        }
    }
}

void UiSystem::PointerBegan(int fingerId, Vector2 position) {
    GameObject* hit = HitTest(position);
    Pointer pointer;
    pointer.fingerId = fingerId;
    pointer.pressPosition = position;
    pointer.lastPosition = position;
    // The receivers are fixed at the press and kept until the lift, wherever the finger goes. Each
    // may be a different object, or none.
    pointer.press.Reset(PressHandlerAt(hit));
    pointer.drag.Reset(DragHandlerAt(hit));
    pointer.trigger.Reset(TriggerAt(hit));
    const PointerEvent event = EventOf(pointer, position);
    // Stored before the handlers run, which then work from the local copy, so changes they make to
    // pointers_ do not disturb the rest of this method.
    pointers_.push_back(pointer);
    if (auto* press = dynamic_cast<PressHandler*>(pointer.press.get())) {
        press->OnPointerDown(event);
    }
    if (EventTrigger* trigger = pointer.trigger.get()) {
        trigger->OnPointerDown(event);
    }
}

void UiSystem::PointerMoved(Pointer& pointer, Vector2 position) {
    const PointerEvent event = EventOf(pointer, position);
    // Updated even when no drag starts. With a threshold of 10, a finger pressed at 100 that moves
    // to 106 and then 112 begins its drag with a delta of 6, not 12.
    pointer.lastPosition = position;
    auto* drag = dynamic_cast<DragHandler*>(pointer.drag.get());
    if (!drag || !drag->AcceptsDrag()) {
        return;
    }
    if (!pointer.dragging) {
        if (Vector2::Distance(position, pointer.pressPosition) < drag->DragThreshold() ||
            event.delta == Vector2::zero()) {
            return;
        }
        pointer.dragging = true;
        // Dragging something else (a list under a button) takes the press away from it.
        if (pointer.press.get() != pointer.drag.get()) {
            pointer.eligibleForClick = false;
            if (auto* press = dynamic_cast<PressHandler*>(pointer.press.get())) {
                press->OnPointerUp(event);
            }
            // Cleared after its OnPointerUp, so that the lift does not send a second one.
            pointer.press.Reset(nullptr);
        }
        drag->OnBeginDrag(event);
    }
    drag->OnDrag(event);
}

void UiSystem::PointerLifted(Pointer& pointer, Vector2 position, bool canceled) {
    // Delivers the last stretch of movement as a drag first, which may even start one. A cancelled
    // pointer skips this.
    if (position != pointer.lastPosition && !canceled) {
        PointerMoved(pointer, position);
    }
    const PointerEvent event = EventOf(pointer, position);
    // Taken out first: the calls below may start new presses or load a scene.
    const Pointer lifted = pointer;
    // The parameter refers into pointers_, so from here on only the copy may be used.
    std::erase_if(pointers_, [&](const Pointer& p) { return p.fingerId == lifted.fingerId; });
    auto* drag = dynamic_cast<DragHandler*>(lifted.drag.get());
    if (lifted.dragging && drag) {
        drag->OnEndDrag(event);
    }
    if (auto* press = dynamic_cast<PressHandler*>(lifted.press.get())) {
        press->OnPointerUp(event);
        // A click needs the finger to lift over the same handler it pressed; sliding off first
        // gives OnPointerUp without a click. AcceptsPress is asked again because the widget may
        // have been switched off meanwhile.
        const bool overIt = PressHandlerAt(HitTest(position)) == lifted.press.get();
        if (!canceled && lifted.eligibleForClick && overIt && press->AcceptsPress()) {
            press->OnPointerClick(event);
        }
    }
    // The trigger hears of the lift even when it was cancelled or happened elsewhere, as long as
    // it is still enabled.
    if (EventTrigger* trigger = lifted.trigger.get(); trigger && trigger->isActiveAndEnabled()) {
        trigger->OnPointerUp(event);
    }
}

}  // namespace engine
