#pragma once

#include "engine/Behaviour.h"

// On the sniper post beside its two input drivers: it switches on the touch driver
// (FPSInputControllerMobile) where the on-screen controls show (a touch screen, or --touch)
// and the desktop driver (FPSInputController) everywhere else, and switches the other off;
// when the post wakes and again whenever the controls come to show or go (a touch screen
// found only once the window is open, or at its first finger). While the touch driver drives
// and play runs, it draws the driver's touch areas (the look pad, fire and zoom), since the
// driver itself draws nothing; not while the kill cam has the view.
class InputDriverChooser : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // True when the touch driver is the one switched on.
    bool touchChosen() const { return touchChosen_; }

private:
    void Choose(bool touch);

    bool touchChosen_ = false;
};
