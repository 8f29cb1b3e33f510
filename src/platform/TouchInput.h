#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// An on-screen control: look pad, fire button, pause or reload button. While switched on it
// answers the queries it maps; each answer returns nothing for what the control does not map.
// A control leaves the kit when switched off or destroyed, so the kit never holds a dead one.
class TouchControl {
public:
    TouchControl() = default;
    TouchControl(const TouchControl&) = delete;
    TouchControl& operator=(const TouchControl&) = delete;
    virtual ~TouchControl();

    // Called from the control's OnEnable / OnDisable.
    void SetSwitchedOn(bool on);
    bool switchedOn() const { return isOn_; }

    virtual std::optional<bool> KeyDown(int /*code*/) const { return std::nullopt; }
    virtual std::optional<bool> ButtonDown(std::string_view /*name*/) const { return std::nullopt; }
    virtual std::optional<bool> ButtonHeld(std::string_view /*name*/) const { return std::nullopt; }
    virtual std::optional<float> Axis(std::string_view /*name*/) const { return std::nullopt; }

private:
    bool isOn_ = false;
};

// The four input queries of the game. The switched-on controls that map the query answer it
// (any of them for a key or button, the sum of them for an axis); when none maps it, the
// engine's Input answers with the same code or name. Unknown names read false / 0.
class TouchInput {
public:
    static bool GetKeyDown(int code);
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static float GetAxis(std::string_view name);

    // The switched-on controls, in the order they were switched on.
    static const std::vector<const TouchControl*>& Controls();

private:
    friend class TouchControl;
    static void Add(const TouchControl* control);
    static void Remove(const TouchControl* control);
};

}  // namespace platform
