#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Options.h"

// One setting's widget on the OPTIONS screen: a slider for a number or the frame-rate cap (its
// place in the list of caps), a toggle for a switch, and the text showing the value.
struct OptionsRow {
    std::string setting;  // the setting's name: "lookSensitivity", "invertY", "frameRateCap"
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> valueText;  // may be empty

    void Fields(engine::FieldVisitor& visitor) {
        FIELD(setting);
        FIELD(slider);
        FIELD(toggle);
        FIELD(valueText);
    }
};

// One line of the bindings list: pressing it (its button calls "Rebind" with the action's id)
// waits for the next key.
struct BindingRow {
    std::string action;  // the action's id: "infantry.crouch"
    engine::Ref<engine::Text> keyText;

    void Fields(engine::FieldVisitor& visitor) {
        FIELD(action);
        FIELD(keyText);
    }
};

// The OPTIONS screen, on an object that stays on beside the screen's panel. Its widgets show
// the player's settings and change them at once: every frame what the widgets say becomes the
// settings, and a change made elsewhere (F11) shows on the widgets. A pressed binding row waits
// for a key: Escape cancels, a key another action of the mode holds is refused with a message.
// Escape otherwise closes the screen.
class OptionsMenu : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<OptionsMenu>& operations);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Buttons
    void Open();
    void Close();
    void Rebind(std::string action);
    void ResetKeys();

    // Designer fields
    engine::Ref<engine::GameObject> panel;  // the screen, off while closed
    std::vector<OptionsRow> rows;
    std::vector<BindingRow> bindings;
    engine::Ref<engine::Text> messageText;  // what a rebind asks or why it was refused

    // Runtime state
    std::string rebinding;  // the action waiting for its key; empty: none
    std::string message;

private:
    bool IsOpen() const;
    void ShowOnWidgets(const game::Options& options);
    game::Options ReadWidgets() const;
    void ShowTexts(const game::Options& options);
    void TakeKey();

    game::Options shown_;  // what the widgets were last set to or read as
    engine::MissingReference missing_{"OptionsMenu"};
};
