#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Texture.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/Rect.h"

namespace engine {

// The immediate-mode GUI that components call from OnGUI. The engine runs OnGUI twice a
// frame: a layout pass, which measures and only returns results, then a repaint pass, which
// draws. Controls return the same results in both, so game code may assign them each time.
//
// Each component's OnGUI starts with the default skin, an opaque white tint and depth 0.
// Depth orders whole components across the frame: lower depth is drawn later, on top.
// Pointers are Input's touches (the mouse is touch 0): a control takes a finger that touches
// down inside it and keeps it, wherever it moves, until the finger lifts.
// Without a GuiSystem in the engine, controls draw nothing and return what they were given.
class GUI {
public:
    // Drawing state, for the rest of the calling component's OnGUI.
    static GUISkin* skin();              // never null; changes to it last beyond this OnGUI
    static void SetSkin(GUISkin* skin);  // null: the default skin
    static Color color();
    static void SetColor(Color tint);  // multiplies everything drawn after it
    static int depth();
    static void SetDepth(int depth);

    // Controls. Rectangles are pixels from the top left of the enclosing group.
    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const GUIStyle& style);
    static void Box(Rect position, std::string_view text);
    static void Box(Rect position, std::string_view text, const GUIStyle& style);
    // True in the frame a finger that pressed it lifts inside it.
    static bool Button(Rect position, std::string_view text);
    // Stretched over the rectangle; a null texture draws nothing.
    static void DrawTexture(Rect position, const Texture2D* texture);
    // A thumb on a vertical track: topValue at the top end, bottomValue at the bottom end
    // (either may be the larger). Returns the value dragged to, else `value` kept within the
    // two ends.
    static float VerticalSlider(Rect position, float value, float topValue, float bottomValue);

    // Groups: what is drawn between Begin and End is placed relative to the group's top left
    // and cut to its rectangle. Groups nest.
    static void BeginGroup(Rect position);
    static void EndGroup();

    // The scenario runner's `gui` step: the next VerticalSlider that a component of this
    // registered type draws returns `value` (kept within the slider's ends), as if dragged
    // there. The layout pass takes it; the repaint pass then shows the value the game stored.
    // False with `error` set for an unknown type or a value that is not a number.
    static bool InjectSliderValue(std::string_view componentTypeName, float value,
                                  std::string& error);

private:
    friend class GuiSystem;
    friend class GUILayout;

    // Called by GuiSystem around each pass; `drawList` receives the repaint pass.
    static void BeginPass(GuiPass pass, GuiDrawList* drawList);
    static void EndPass();
    // Forgets drags, layouts and injected values: a new GuiSystem starts afresh.
    static void Reset();
};

// One option of a GUILayout control.
struct GUILayoutOption {
    enum class Kind { Width, Height, ExpandWidth };
    Kind kind;
    float value;  // pixels for Width and Height; 0 or 1 for ExpandWidth
};

// Controls placed by the GUI: inside an area they stack downwards; a horizontal row places
// them side by side, sharing the row's spare width among those that stretch. The layout pass
// measures, the repaint pass draws where the measurement put them. Rows do not nest.
class GUILayout {
public:
    using Options = std::initializer_list<GUILayoutOption>;

    static GUILayoutOption Width(float pixels);
    static GUILayoutOption Height(float pixels);
    static GUILayoutOption ExpandWidth(bool expand);

    // An area of the screen (relative to the enclosing group) that layout controls fill from
    // its top; without one they fill the screen from its top left. Areas nest.
    static void BeginArea(Rect screenRect);
    static void EndArea();
    static void BeginHorizontal();
    static void EndHorizontal();

    static void Label(std::string_view text, Options options = {});
    static void Box(std::string_view text, Options options = {});
    static bool Button(std::string_view text, Options options = {});

    // Pixels between neighbouring layout controls.
    static constexpr float kSpacing = 3;
};

}  // namespace engine
