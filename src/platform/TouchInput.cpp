/*
 * Routes each input query first to the switched-on controls and then, if none of them maps it, to
 * the engine. Controls enter and leave a shared list of plain pointers through SetSwitchedOn, and
 * the destructor switches off too, so no pointer outlives its control.
 */
#include "platform/TouchInput.h"

#include <algorithm>

#include "engine/Input.h"

namespace platform {
namespace {

std::vector<const TouchControl*>& Registry() {
    // Built on first use, so it exists whenever the first control is switched on.
    static std::vector<const TouchControl*> controls;
    return controls;
}

// True when a mapping control says so; nothing when no control maps the query.
template <class Ask>
std::optional<bool> AnyControl(Ask ask) {
    std::optional<bool> answer;
    for (const TouchControl* control : Registry()) {
        if (std::optional<bool> said = ask(*control)) {
            // A mapped false is still an answer: it keeps the engine from being used, while an
            // empty optional does not.
            answer = answer.value_or(false) || *said;
        }
    }
    return answer;
}

}  // namespace

TouchControl::~TouchControl() {
    SetSwitchedOn(false);
}

void TouchControl::SetSwitchedOn(bool on) {
    // Repeated calls change nothing, so a control is never listed twice and the destructor may
    // follow an earlier switch-off.
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    if (on) {
        TouchInput::Add(this);
    } else {
        TouchInput::Remove(this);
    }
}

bool TouchInput::GetKeyDown(int code) {
    return AnyControl([code](const TouchControl& c) { return c.KeyDown(code); })
        .value_or(engine::Input::GetKeyDown(code));
}

bool TouchInput::GetButtonDown(std::string_view name) {
    return AnyControl([name](const TouchControl& c) { return c.ButtonDown(name); })
        .value_or(engine::Input::GetButtonDown(name));
}

bool TouchInput::GetButton(std::string_view name) {
    return AnyControl([name](const TouchControl& c) { return c.ButtonHeld(name); })
        .value_or(engine::Input::GetButton(name));
}

float TouchInput::GetAxis(std::string_view name) {
    std::optional<float> sum;
    for (const TouchControl* control : Registry()) {
        if (std::optional<float> value = control->Axis(name)) {
            // Controls sharing an axis add up without a clamp here: 0.5 and 0.7 give 1.2.
            sum = sum.value_or(0.0f) + *value;
        }
    }
    return sum.value_or(engine::Input::GetAxis(name));
}

const std::vector<const TouchControl*>& TouchInput::Controls() {
    return Registry();
}

void TouchInput::Add(const TouchControl* control) {
    Registry().push_back(control);
}

void TouchInput::Remove(const TouchControl* control) {
    std::erase(Registry(), control);
}

}  // namespace platform
