#pragma once

#include <optional>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/Vector2.h"
#include "engine/gui/Rect.h"
#include "platform/TouchInput.h"

namespace platform {

// An on-screen control of the touch kit: a picture at a place on the screen that takes a
// finger touching down inside it and keeps it, wherever it moves, until it lifts. A finger a
// control holds acts nowhere else: the kit answers the control's queries from it alone, and
// other code can ask OwnsFinger before it reads a touch. The controls live on objects under
// one root object; switching the root off takes them all out of the kit.
//
// They show (answer queries and draw) only while Shown(): on touch screens, or on desktop with
// --touch. Hidden controls leave the keyboard and mouse to answer.
class OnScreenControl : public engine::Behaviour, public TouchControl {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::Vector2 anchor;          // 0..1 of the screen's width and height, from the top left
    engine::Vector2 offset;          // reference pixels from the anchor to the control's centre
    engine::Vector2 size{160, 160};  // reference pixels
    engine::AssetRef<engine::Texture2D> icon;  // drawn over the rectangle; none draws nothing

    // Class-wide: set by the app at start (a touch screen, or --touch); off by default.
    static bool Shown() { return shown_; }
    static void SetShown(bool shown) { shown_ = shown; }
    // True while a switched-on control holds this finger.
    static bool OwnsFinger(int fingerId);

    // Pixels of the screen per reference pixel: the layout is made for a screen 720 high.
    static float ScreenScale();
    // Where the control is on the screen now, GUI pixels from the top left.
    engine::Rect ScreenRect() const;
    // The finger this control holds this frame, if any.
    std::optional<int> finger() const;

    void OnEnable() override;
    void Update() override;
    void OnGUI() override;
    void OnDisable() override;

protected:
    // What the holding finger did this frame; read once per frame, before any query answers.
    struct Frame {
        bool pressed = false;   // the finger touched down on the control this frame
        bool held = false;      // a finger is on the control
        engine::Vector2 moved;  // pixels this frame, y up
    };
    const Frame& ThisFrame() const;
    // Lower goes first when a finger touches down where two controls overlap.
    virtual int claimOrder() const { return 0; }
    // Where the icon is drawn; the whole control unless the control says otherwise.
    virtual engine::Rect IconRect() const;
    engine::Vector2 pressPoint() const { return pressPoint_; }

private:
    // Brings every switched-on control up to this frame's touches, once per frame: fingers
    // held on go on, lifted ones are let go, then each new finger goes to the first free
    // control under it. All at once, so the answer does not depend on who asks first.
    static void RefreshKit();
    void Release() const;
    void SyncShown();

    // Runtime state, brought up to date by the first query of each frame.
    mutable Frame frame_;
    mutable std::optional<int> finger_;
    mutable engine::Vector2 pressPoint_;  // GUI pixels where the finger touched down

    static inline bool shown_ = false;
    static inline int kitFrame_ = -1;  // the frame the kit last looked at the touches
};

// The kit's usual layout under a new root object "TouchControls" (for scenes built in code and
// the showcase; scene files list the same objects): a look pad over the right of the screen,
// fire and reload buttons at the bottom right, pause at the top centre, with the generated
// icons ("textures/touch_look", ...). Returns the root.
engine::GameObject* MakeOnScreenControls(engine::Scene& scene, engine::Transform* parent = nullptr);

}  // namespace platform
