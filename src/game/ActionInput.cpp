/*
 * Turns bound actions into held, pressed and axis readings. An action on its default key is read
 * under its button name or that key; a rebound one is read from its new key, with the on-screen
 * controls asked separately under the default names. HoldOrToggle alone keeps state between calls.
 */
#include "game/ActionInput.h"

#include <algorithm>

#include "engine/Input.h"
#include "platform/TouchInput.h"

namespace game {
namespace {

bool OnDefaultKey(const ActionInfo& info) {
    return KeyFor(info.action) == info.defaultKey;
}

// An on-screen control made for the action answers `ask`; controls know the default keys.
template <class Ask>
bool OnScreen(Ask ask) {
    // An empty answer from a control counts as not pressed, and the first true ends the search.
    for (const platform::TouchControl* control : platform::TouchInput::Controls()) {
        if (ask(*control).value_or(false)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ActionHeld(Action action) {
    const ActionInfo& info = InfoOf(action);
    const bool button = !info.button.empty();
    if (OnDefaultKey(info)) {
        return button ? platform::TouchInput::GetButton(info.button)
                      : engine::Input::GetKey(info.defaultKey);
    }
    return engine::Input::GetKey(KeyFor(action)) ||
           (button && OnScreen([&](const platform::TouchControl& control) {
                return control.ButtonHeld(info.button);
            }));
}

bool ActionDown(Action action) {
    const ActionInfo& info = InfoOf(action);
    const bool button = !info.button.empty();
    if (OnDefaultKey(info)) {
        return button ? platform::TouchInput::GetButtonDown(info.button)
                      : platform::TouchInput::GetKeyDown(info.defaultKey);
    }
    return engine::Input::GetKeyDown(KeyFor(action)) ||
           OnScreen([&](const platform::TouchControl& control) {
               // A reload moved from 'r' to 't' fires on 't', or on a control that answers
               // KeyDown('r').
               return button ? control.ButtonDown(info.button) : control.KeyDown(info.defaultKey);
           });
}

float ActionAxis(Action negative, Action positive, std::string_view axis) {
    if (OnDefaultKey(InfoOf(negative)) && OnDefaultKey(InfoOf(positive))) {
        return platform::TouchInput::GetAxis(axis);  // the arrows walk too
    }
    float onScreen = 0;
    for (const platform::TouchControl* control : platform::TouchInput::Controls()) {
        onScreen += control->Axis(axis).value_or(0.0f);
    }
    // Opposite keys held together cancel to 0; the positive key with a stick at 0.5 sums to 1.5,
    // which the clamp cuts to 1.
    const float keys = static_cast<float>(engine::Input::GetKey(KeyFor(positive))) -
                       static_cast<float>(engine::Input::GetKey(KeyFor(negative)));
    return std::clamp(keys + onScreen, -1.0f, 1.0f);
}

engine::Vector2 ShapeLook(engine::Vector2 look, LookSource source, bool zoomed) {
    const Options& options = CurrentOptions();
    float scale =
        source == LookSource::Touch ? options.touchLookSensitivity : options.lookSensitivity;
    // Sensitivity 2 with a zoomed ratio of 0.5 gives scale 1.
    if (zoomed) {
        scale *= options.zoomedLookRatio;
    }
    return {look.x * scale, look.y * scale * (options.invertY ? -1.0f : 1.0f)};
}

// With toggles on, held is ignored: presses on frames 1 and 5 give on for frames 1 to 4 and off
// from 5.
bool HoldOrToggle::Update(bool toggles, bool held, bool wentDown) {
    if (!toggles) {
        on_ = held;
    } else if (wentDown) {
        on_ = !on_;
    }
    return on_;
}

}  // namespace game
