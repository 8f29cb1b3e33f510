#include "engine/gui/GUI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace engine {
namespace {

// A control is known by the component that draws it and its place among that component's
// interactive controls, which stays the same from pass to pass and frame to frame.
struct ControlId {
    const void* owner = nullptr;
    int index = -1;
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

// A finger (or the mouse) that touched down this frame or is held.
struct Pointer {
    int fingerId;
    Vector2 position;  // GUI pixels, y from the top
    TouchPhase phase;
};

// A control holding a finger from touch-down to lift.
struct Drag {
    ControlId id;
    int fingerId;
    Vector2 position;  // GUI pixels, y from the top; the last known place
    float grabOffset;  // sliders: pixels from the thumb's centre to where it was taken
    bool released;     // the finger lifted this frame; the drag ends with the frame
    bool canceled;     // lifted without a press counting (the system took the touch)
};

struct Injection {
    std::string typeName;
    float value;
};

struct Group {
    Rect rect;  // screen pixels
    Rect clip;  // screen pixels
};

// A layout container being filled: an area stacking downwards or a row side by side.
struct Container {
    bool horizontal;
    Rect area;          // screen pixels; a row's height is found at its end
    float cursor;       // areas: y of the next control
    size_t firstChild;  // rows: layout index of the first control
    size_t rowIndex;    // rows: layout index of the row itself
};

// One component's layout: the rectangles of its layout controls by the order it calls them.
struct OwnerLayout {
    std::vector<Rect> placed;    // from the latest finished layout pass; the repaint pass draws
    std::vector<Rect> building;  // this frame's layout pass
    std::vector<uint8_t> stretches;
    uint64_t builtFrame = 0;
    uint64_t usedFrame = 0;
};

GUISkin& DefaultSkin() {
    static GUISkin skin;
    return skin;
}

struct Context {
    bool inPass = false;
    GuiPass pass = GuiPass::Layout;
    uint64_t frame = 0;
    GuiDrawList* drawList = nullptr;

    // The component now drawing.
    bool ownerBegun = false;
    const Behaviour* owner = nullptr;
    int controlIndex = 0;
    size_t layoutIndex = 0;
    OwnerLayout* layout = nullptr;
    GUISkin* skin = &DefaultSkin();
    Color color = Color::white();
    int depth = 0;
    std::vector<Group> groups;
    std::vector<Container> containers;
    int ignoredRows = 0;  // rows begun inside a row, which are not laid out

    std::vector<Pointer> pointers;
    std::vector<Drag> drags;
    std::vector<Injection> injections;
    std::unordered_map<const void*, OwnerLayout> layouts;
};

Context& State() {
    static Context context;
    return context;
}

Rect ScreenRect() {
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void BeginOwner(Context& c, const Behaviour* owner) {
    c.ownerBegun = true;
    c.owner = owner;
    c.controlIndex = 0;
    c.layoutIndex = 0;
    c.skin = &DefaultSkin();
    c.color = Color::white();
    c.depth = 0;
    c.groups.assign(1, Group{ScreenRect(), ScreenRect()});
    c.containers.assign(1, Container{false, ScreenRect(), 0, 0, 0});
    c.ignoredRows = 0;
    OwnerLayout& layout = c.layouts[owner];
    layout.usedFrame = c.frame;
    if (c.pass == GuiPass::Layout) {
        layout.building.clear();
        layout.stretches.clear();
        layout.builtFrame = c.frame;
    } else if (layout.builtFrame == c.frame) {
        std::swap(layout.placed, layout.building);
        layout.builtFrame = 0;  // swapped once
    }
    c.layout = &layout;
}

// Every GUI call starts here: a new component's OnGUI begins with fresh drawing state. False
// outside the passes, where controls only hand back what they were given.
bool Enter() {
    Context& c = State();
    if (!c.inPass) {
        return false;
    }
    const Behaviour* caller = Scene::onGuiBehaviour();
    if (!c.ownerBegun || caller != c.owner) {
        BeginOwner(c, caller);
    }
    return true;
}

bool Repainting() {
    const Context& c = State();
    return c.inPass && c.pass == GuiPass::Repaint && c.drawList;
}

Rect ToScreen(const Rect& rect) {
    const Rect& group = State().groups.back().rect;
    return {rect.x + group.x, rect.y + group.y, rect.width, rect.height};
}

const Rect& Clip() {
    return State().groups.back().clip;
}

Color Tinted(Color color) {
    return color * State().color;
}

ControlId NextControlId() {
    Context& c = State();
    return ControlId{c.owner, c.controlIndex++};
}

// Pointers ------------------------------------------------------------------------------------

void TakePointers(Context& c) {
    const float height = static_cast<float>(Screen::height());
    c.pointers.clear();
    for (const Touch& touch : Input::touches()) {
        c.pointers.push_back(
            Pointer{touch.fingerId, {touch.position.x, height - touch.position.y}, touch.phase});
    }
    // Drags that ended last frame are over; the others follow their finger.
    std::erase_if(c.drags, [](const Drag& drag) { return drag.released; });
    for (Drag& drag : c.drags) {
        const auto pointer = std::ranges::find(c.pointers, drag.fingerId, &Pointer::fingerId);
        if (pointer == c.pointers.end()) {
            drag.released = drag.canceled = true;  // the touch vanished without an end
            continue;
        }
        drag.position = pointer->position;
        drag.released =
            pointer->phase == TouchPhase::Ended || pointer->phase == TouchPhase::Canceled;
        drag.canceled = pointer->phase == TouchPhase::Canceled;
    }
}

Drag* FindDrag(ControlId id) {
    std::vector<Drag>& drags = State().drags;
    const auto found = std::ranges::find(drags, id, &Drag::id);
    return found == drags.end() ? nullptr : &*found;
}

// The drag of this control: the one it holds, or a new one for a finger that touched down
// inside its visible part this frame and no other control holds. `taken` tells a new one.
Drag* Claim(ControlId id, const Rect& visible, bool* taken = nullptr) {
    if (Drag* held = FindDrag(id)) {
        return held;
    }
    Context& c = State();
    for (const Pointer& pointer : c.pointers) {
        const bool free =
            std::ranges::find(c.drags, pointer.fingerId, &Drag::fingerId) == c.drags.end();
        if (pointer.phase == TouchPhase::Began && free && visible.Contains(pointer.position)) {
            c.drags.push_back(Drag{id, pointer.fingerId, pointer.position, 0, false, false});
            if (taken) {
                *taken = true;
            }
            return &c.drags.back();
        }
    }
    return nullptr;
}

// Drawing --------------------------------------------------------------------------------------

TextStyle TextStyleOf(const GUIStyle& style) {
    TextStyle text;
    text.font = &State().skin->FontOf(style);
    text.fontSize = Font::ClampPixelSize(style.fontSize);
    text.color = Tinted(style.textColor);
    text.shadowColor = Tinted(style.shadowColor);
    text.alignment = style.alignment;
    text.wordWrap = style.wordWrap;
    return text;
}

void DrawBackground(const GUIStyle& style, const Rect& rect, bool pressed) {
    if (style.background) {
        const Color tint = pressed ? style.pressedBackgroundColor : style.backgroundColor;
        State().drawList->AddImage(*style.background.get(), rect, style.border, Tinted(tint),
                                   Clip());
    }
}

// Background and text of a text control, and its item.
void DrawTextControl(GuiItemKind kind, const GUIStyle& style, Rect rect, std::string_view text,
                     bool pressed) {
    if (style.fixedWidth > 0) {
        rect.width = style.fixedWidth;
    }
    if (style.fixedHeight > 0) {
        rect.height = style.fixedHeight;
    }
    Context& c = State();
    c.drawList->SetDepth(c.depth);
    DrawBackground(style, rect, pressed);
    const TextStyle textStyle = TextStyleOf(style);
    c.drawList->AddText(style.padding.Remove(rect), text, textStyle, Clip());
    c.drawList->AddItem(
        GuiItem{kind, rect, c.depth, textStyle.color, textStyle.fontSize, 0, nullptr, 0, 0}, text);
}

// Controls in screen pixels ---------------------------------------------------------------------

bool ButtonAt(const Rect& rect, std::string_view text, const GUIStyle& style) {
    const Rect visible = Rect::Intersect(rect, Clip());
    const Drag* drag = Claim(NextControlId(), visible);
    const bool inside = drag && visible.Contains(drag->position);
    if (Repainting()) {
        DrawTextControl(GuiItemKind::Button, style, rect, text, drag && !drag->released && inside);
    }
    return drag && drag->released && !drag->canceled && inside;
}

// The value a scenario injected for sliders of the owner's type, taken once.
std::optional<float> TakeInjectedValue(const Behaviour* owner) {
    std::vector<Injection>& injections = State().injections;
    if (injections.empty() || !owner) {
        return std::nullopt;
    }
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(*owner);
    const auto injection =
        type ? std::ranges::find(injections, type->name, &Injection::typeName) : injections.end();
    if (injection == injections.end()) {
        return std::nullopt;
    }
    const float value = injection->value;
    injections.erase(injection);
    return value;
}

}  // namespace

// Drawing state ---------------------------------------------------------------------------------

GUISkin* GUI::skin() {
    Enter();
    return State().skin;
}

void GUI::SetSkin(GUISkin* skin) {
    Enter();
    State().skin = skin ? skin : &DefaultSkin();
}

Color GUI::color() {
    Enter();
    return State().color;
}

void GUI::SetColor(Color tint) {
    Enter();
    State().color = tint;
}

int GUI::depth() {
    Enter();
    return State().depth;
}

void GUI::SetDepth(int depth) {
    Enter();
    State().depth = depth;
}

// Controls ---------------------------------------------------------------------------------------

void GUI::Label(Rect position, std::string_view text) {
    Label(position, text, skin()->label);
}

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
    if (Enter() && Repainting()) {
        DrawTextControl(GuiItemKind::Label, style, ToScreen(position), text, false);
    }
}

void GUI::Box(Rect position, std::string_view text) {
    Box(position, text, skin()->box);
}

void GUI::Box(Rect position, std::string_view text, const GUIStyle& style) {
    if (Enter() && Repainting()) {
        DrawTextControl(GuiItemKind::Box, style, ToScreen(position), text, false);
    }
}

bool GUI::Button(Rect position, std::string_view text) {
    if (!Enter()) {
        return false;
    }
    return ButtonAt(ToScreen(position), text, State().skin->button);
}

void GUI::DrawTexture(Rect position, const Texture2D* texture) {
    if (!Enter() || !Repainting() || !texture) {
        return;
    }
    Context& c = State();
    const Rect rect = ToScreen(position);
    c.drawList->SetDepth(c.depth);
    c.drawList->AddQuad(*texture, rect, Rect{0, 0, 1, 1}, c.color, Clip());
    c.drawList->AddItem(GuiItem{GuiItemKind::Texture, rect, c.depth, c.color, 0, 0, texture, 0, 0});
}

float GUI::VerticalSlider(Rect position, float value, float topValue, float bottomValue) {
    const auto keep = [&](float v) {
        return std::clamp(v, std::min(topValue, bottomValue), std::max(topValue, bottomValue));
    };
    if (!Enter()) {
        return keep(value);
    }
    Context& c = State();
    const GUIStyle& trackStyle = c.skin->verticalSlider;
    const GUIStyle& thumbStyle = c.skin->verticalSliderThumb;
    const Rect rect = ToScreen(position);
    // The thumb runs the track's length; its centre at the top end means topValue.
    const float thumbHeight =
        std::min(rect.height, thumbStyle.fixedHeight > 0 ? thumbStyle.fixedHeight : rect.width);
    const float travel = rect.height - thumbHeight;
    const auto thumbCentreAt = [&](float v) {
        const float t = topValue == bottomValue ? 0 : (v - topValue) / (bottomValue - topValue);
        return rect.y + thumbHeight * 0.5f + Math::Clamp01(t) * travel;
    };
    const auto valueAt = [&](float centre) {
        const float t =
            travel > 0 ? Math::Clamp01((centre - rect.y - thumbHeight * 0.5f) / travel) : 0;
        return topValue + (bottomValue - topValue) * t;
    };

    bool taken = false;
    Drag* drag = Claim(NextControlId(), Rect::Intersect(rect, Clip()), &taken);
    if (drag && taken) {
        // Taken by the thumb it keeps its grip; elsewhere on the track the thumb jumps there.
        const float offset = drag->position.y - thumbCentreAt(keep(value));
        drag->grabOffset = std::abs(offset) <= thumbHeight * 0.5f ? offset : 0;
    }
    if (const std::optional<float> injected = TakeInjectedValue(c.owner)) {
        value = *injected;
    } else if (drag) {
        value = valueAt(drag->position.y - drag->grabOffset);
    }
    value = keep(value);

    if (Repainting()) {
        c.drawList->SetDepth(c.depth);
        const auto centred = [&](float width, float height, float centreY) {
            const float w = width > 0 ? width : rect.width;
            return Rect{rect.x + (rect.width - w) * 0.5f, centreY - height * 0.5f, w, height};
        };
        DrawBackground(trackStyle, centred(trackStyle.fixedWidth, rect.height, rect.center().y),
                       false);
        DrawBackground(thumbStyle,
                       centred(thumbStyle.fixedWidth, thumbHeight, thumbCentreAt(value)),
                       drag && !drag->released);
        c.drawList->AddItem(
            GuiItem{GuiItemKind::Slider, rect, c.depth, c.color, 0, value, nullptr, 0, 0});
    }
    return value;
}

void GUI::BeginGroup(Rect position) {
    if (!Enter()) {
        return;
    }
    Context& c = State();
    const Rect rect = ToScreen(position);
    c.groups.push_back(Group{rect, Rect::Intersect(rect, Clip())});
}

void GUI::EndGroup() {
    Context& c = State();
    if (Enter() && c.groups.size() > 1) {
        c.groups.pop_back();
    }
}

bool GUI::InjectSliderValue(std::string_view componentTypeName, float value, std::string& error) {
    if (!ComponentRegistry::Instance().Find(componentTypeName)) {
        error = "no component type \"" + std::string(componentTypeName) + "\" is registered";
        return false;
    }
    if (!std::isfinite(value)) {
        error = "a slider value must be a finite number";
        return false;
    }
    std::vector<Injection>& injections = State().injections;
    const auto pending = std::ranges::find(injections, componentTypeName, &Injection::typeName);
    if (pending != injections.end()) {
        pending->value = value;  // the newer step wins
    } else {
        injections.push_back(Injection{std::string(componentTypeName), value});
    }
    return true;
}

// Passes -----------------------------------------------------------------------------------------

void GUI::BeginPass(GuiPass pass, GuiDrawList* drawList) {
    Context& c = State();
    c.inPass = true;
    c.pass = pass;
    c.drawList = pass == GuiPass::Repaint ? drawList : nullptr;
    c.ownerBegun = false;
    if (pass == GuiPass::Layout) {
        ++c.frame;
        TakePointers(c);
        // Components that drew nothing last frame are gone or silent; drop their layouts.
        std::erase_if(c.layouts,
                      [&](const auto& entry) { return entry.second.usedFrame + 1 < c.frame; });
    }
}

void GUI::EndPass() {
    Context& c = State();
    c.inPass = false;
    c.drawList = nullptr;
    c.ownerBegun = false;
    // The last skin may belong to a component that goes before the next pass.
    c.skin = &DefaultSkin();
    c.color = Color::white();
    c.depth = 0;
}

void GUI::Reset() {
    State() = Context{};
}

// Layout -----------------------------------------------------------------------------------------

namespace {

// Measures a layout control in the layout pass and hands back its rectangle: the one placed
// now (in an area), the one from the previous frame (in a row, placed at the row's end) or
// in the repaint pass the one the layout pass placed.
Rect LayoutSlot(const GUIStyle& style, std::string_view text, GUILayout::Options options) {
    Context& c = State();
    OwnerLayout& layout = *c.layout;
    const size_t index = c.layoutIndex++;
    const Rect previous = index < layout.placed.size() ? layout.placed[index] : Rect{};
    if (c.pass == GuiPass::Repaint) {
        return previous;
    }
    const Vector2 textSize = CalcTextSize(text, TextStyleOf(style));
    float width = style.fixedWidth > 0 ? style.fixedWidth : textSize.x + style.padding.horizontal();
    float height =
        style.fixedHeight > 0 ? style.fixedHeight : textSize.y + style.padding.vertical();
    bool stretch = style.stretchWidth;
    for (const GUILayoutOption& option : options) {
        switch (option.kind) {
            case GUILayoutOption::Kind::Width:
                width = option.value;
                stretch = false;
                break;
            case GUILayoutOption::Kind::Height:
                height = option.value;
                break;
            case GUILayoutOption::Kind::ExpandWidth:
                stretch = option.value != 0;
                break;
        }
    }
    Container& container = c.containers.back();
    if (container.horizontal) {
        layout.building.push_back(Rect{0, 0, width, height});
        layout.stretches.push_back(stretch);
        return previous;
    }
    const Rect placed{container.area.x, container.cursor, stretch ? container.area.width : width,
                      height};
    container.cursor += height + GUILayout::kSpacing;
    layout.building.push_back(placed);
    layout.stretches.push_back(stretch);
    return placed;
}

// Places a row's controls left to right; those that stretch share the spare width equally.
void PlaceRow(OwnerLayout& layout, const Container& row, Container& parent) {
    const size_t count = layout.building.size() - row.firstChild;
    float used = GUILayout::kSpacing * static_cast<float>(count > 0 ? count - 1 : 0);
    int stretching = 0;
    for (size_t i = row.firstChild; i < layout.building.size(); ++i) {
        used += layout.building[i].width;
        stretching += layout.stretches[i];
    }
    const float share = stretching > 0 ? std::max(0.0f, row.area.width - used) / stretching : 0;
    float x = row.area.x;
    float height = 0;
    for (size_t i = row.firstChild; i < layout.building.size(); ++i) {
        Rect& rect = layout.building[i];
        rect.x = x;
        rect.y = row.area.y;
        rect.width += layout.stretches[i] ? share : 0;
        x += rect.width + GUILayout::kSpacing;
        height = std::max(height, rect.height);
    }
    layout.building[row.rowIndex] = Rect{row.area.x, row.area.y, row.area.width, height};
    parent.cursor += height + GUILayout::kSpacing;
}

void WarnOnce(bool& warned, std::string_view what) {
    if (!warned) {
        warned = true;
        Log::Warning("GUILayout: ", what);
    }
}

}  // namespace

GUILayoutOption GUILayout::Width(float pixels) {
    return {GUILayoutOption::Kind::Width, pixels};
}

GUILayoutOption GUILayout::Height(float pixels) {
    return {GUILayoutOption::Kind::Height, pixels};
}

GUILayoutOption GUILayout::ExpandWidth(bool expand) {
    return {GUILayoutOption::Kind::ExpandWidth, expand ? 1.0f : 0.0f};
}

void GUILayout::BeginArea(Rect screenRect) {
    if (!Enter()) {
        return;
    }
    GUI::BeginGroup(screenRect);
    Context& c = State();
    c.containers.push_back(Container{false, c.groups.back().rect, c.groups.back().rect.y, 0, 0});
}

void GUILayout::EndArea() {
    if (!Enter()) {
        return;
    }
    Context& c = State();
    static bool warned = false;
    if (c.containers.size() < 2 || c.containers.back().horizontal) {
        WarnOnce(warned, "EndArea without a matching BeginArea is ignored");
        return;
    }
    c.containers.pop_back();
    GUI::EndGroup();
}

void GUILayout::BeginHorizontal() {
    if (!Enter()) {
        return;
    }
    Context& c = State();
    static bool warned = false;
    if (c.containers.back().horizontal) {
        WarnOnce(warned, "rows do not nest; the inner BeginHorizontal is ignored");
        ++c.ignoredRows;
        return;
    }
    const Container& parent = c.containers.back();
    const size_t rowIndex = c.layoutIndex++;
    if (c.pass == GuiPass::Layout) {
        c.layout->building.push_back(Rect{});
        c.layout->stretches.push_back(false);
    }
    c.containers.push_back(Container{true, Rect{parent.area.x, parent.cursor, parent.area.width, 0},
                                     0, rowIndex + 1, rowIndex});
}

void GUILayout::EndHorizontal() {
    if (!Enter()) {
        return;
    }
    Context& c = State();
    if (c.ignoredRows > 0) {
        --c.ignoredRows;
        return;
    }
    if (!c.containers.back().horizontal) {
        return;  // no row is open
    }
    const Container row = c.containers.back();
    c.containers.pop_back();
    if (c.pass == GuiPass::Layout) {
        PlaceRow(*c.layout, row, c.containers.back());
    }
}

void GUILayout::Label(std::string_view text, Options options) {
    if (Enter()) {
        const GUIStyle& style = State().skin->label;
        const Rect rect = LayoutSlot(style, text, options);
        if (Repainting()) {
            DrawTextControl(GuiItemKind::Label, style, rect, text, false);
        }
    }
}

void GUILayout::Box(std::string_view text, Options options) {
    if (Enter()) {
        const GUIStyle& style = State().skin->box;
        const Rect rect = LayoutSlot(style, text, options);
        if (Repainting()) {
            DrawTextControl(GuiItemKind::Box, style, rect, text, false);
        }
    }
}

bool GUILayout::Button(std::string_view text, Options options) {
    if (!Enter()) {
        return false;
    }
    const GUIStyle& style = State().skin->button;
    return ButtonAt(LayoutSlot(style, text, options), text, style);
}

}  // namespace engine
