#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/Rect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFocus.h"

namespace engine {

class Behaviour;
class Canvas;
class EventTrigger;
class GameObject;
class Graphic;
class GridLayoutGroup;
class GuiOverlay;
class ScrollRect;
class Selectable;
class Slider;
class Toggle;

// The UI components of one object, each list in component order, found once by type.
struct UiObjectParts {
    RectTransform* area = nullptr;  // the first
    GuiOverlay* overlay = nullptr;  // the first
    std::vector<Graphic*> graphics;
    std::vector<ScrollRect*> scrolls;
    std::vector<GridLayoutGroup*> grids;
    std::vector<Slider*> sliders;
    std::vector<Toggle*> toggles;
    std::vector<Selectable*> selectables;
};

// Runs the menu widgets inside the engine's frame. After Update (before LateUpdate) it lays
// out grids, hands this frame's pointers (Input's touches; the mouse is touch 0) to the
// widgets and moves scroll views; after the scene's OnGUI repaint pass it draws every
// switched-on canvas, in sorting order, into its own draw list. The renderer draws that list
// with the GUI's mechanism, before the immediate-mode GUI's list, so OnGUI drawing lies on
// top. The gamepad moves a focus through the widgets (UiFocus). Headless runs add it too, so
// buttons, toggles and scroll views work in scenarios.
class UiSystem final : public EngineSystem {
public:
    void SceneUnloading(Scene& scene) override;
    void AfterUpdate(Scene& scene) override;
    void EndGuiPass(GuiPass pass) override;

    // The drawing of the latest frame; empty before the first.
    const GuiDrawList& LastFrame() const { return lists_[1 - building_]; }
    // The widgets under a GuiOverlay, drawn after the immediate-mode GUI.
    const GuiDrawList& LastOverGui() const { return overLists_[1 - building_]; }

    // The object of the topmost graphic that takes pointers at this screen point (pixels from
    // the top left), or null.
    GameObject* HitTest(Vector2 screenPoint);

private:
    // One finger (or the mouse) from the frame it went down to the frame it lifts.
    struct Pointer {
        int fingerId = 0;
        Ref<Behaviour> press;  // the press handler it went down on
        Ref<Behaviour> drag;   // the drag handler it may move
        Ref<EventTrigger> trigger;
        Vector2 pressPosition;  // screen pixels, y down
        Vector2 lastPosition;
        bool dragging = false;
        bool eligibleForClick = true;
    };

    // What the walks know of each object's UI components, kept until a UI part is made or
    // removed anywhere (UiPart::generation), so a frame looks them up instead of testing the
    // type of every component of every widget. Refreshed before each walk.
    void RefreshParts();
    const UiObjectParts& PartsOf(const GameObject& object);

    void CollectCanvases();
    void SyncWidgets();
    void HandlePointers();
    void PointerBegan(int fingerId, Vector2 position);
    void PointerMoved(Pointer& pointer, Vector2 position);
    void PointerLifted(Pointer& pointer, Vector2 position, bool canceled);
    PointerEvent EventOf(const Pointer& pointer, Vector2 position) const;
    // The parent object's rectangle in a walk down a canvas; null area when it has none.
    struct Above {
        const RectTransform* area = nullptr;
        RectTransform::Resolved resolved;
    };
    // The object's rectangle, worked out from its parent's, which the walk down holds.
    static Above Placed(const UiObjectParts& parts, const Above& above);
    void Draw(GameObject& object, const Above& above, Rect clip, GuiDrawList* list);
    struct HitFound {
        GameObject* object = nullptr;
        bool overGui = false;  // under a GuiOverlay: drawn over everything else
    };
    void Hit(GameObject& object, const Above& above, Rect clip, Vector2 point, bool overGui,
             HitFound& found);

    std::unordered_map<const GameObject*, UiObjectParts> parts_;
    unsigned partsGeneration_ = 0;
    std::vector<Canvas*> canvases_;  // root canvases of this frame, in drawing order
    std::vector<Pointer> pointers_;
    UiFocus focus_;  // the gamepad's focus
    GuiDrawList lists_[2];
    GuiDrawList overLists_[2];
    int building_ = 0;  // the lists being drawn; the others are LastFrame and LastOverGui
};

}  // namespace engine
