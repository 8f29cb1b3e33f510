/*
 * Keeps the widgets and the current options in step through shown_, the state the widgets last
 * had. While the screen is open, Update first copies outside changes onto the widgets, then reads
 * the widgets back and stores what differs, so an outside change wins over a widget edit of the
 * same frame. A rebind spans frames: Rebind names the action, Update calls TakeKey until a key is
 * accepted, and Escape, ResetKeys, Open or Close also end the wait. The texts are written last,
 * from the options as they then stand.
 */
#include "options/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"

using namespace engine;

namespace {

constexpr const char* kOpen = "Open";
constexpr const char* kClose = "Close";
constexpr const char* kRebind = "Rebind";
constexpr const char* kResetKeys = "ResetKeys";
constexpr const char* kUpdate = "Update";

// Every code a key or a mouse button can go down as; the gamepad's buttons are no keys.
constexpr int kLastKeyCode = KeyCode::GamepadButton0 - 1;

// Null means the name is no number setting; callers then try the frame-rate cap or leave the row
// alone.
const game::NumberSetting* NumberNamed(std::string_view name) {
    for (const game::NumberSetting& setting : game::NumberSettings()) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

const game::SwitchSetting* SwitchNamed(std::string_view name) {
    for (const game::SwitchSetting& setting : game::SwitchSettings()) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

const game::ActionInfo* ActionWithId(std::string_view id) {
    for (const game::ActionInfo& info : game::AllActions()) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

// The cap's index in the list. A cap not listed gives the list's size, one past the end, which
// ReadWidgets clamps to the last place.
int CapPlace(int cap) {
    const auto found = std::ranges::find(game::kFrameRateCaps, cap);
    return static_cast<int>(found - game::kFrameRateCaps.begin());
}

// Volumes read as a share, the field of view and the look speed in whole degrees, the rest
// with two decimals.
std::string ValueText(std::string_view setting, float value) {
    char text[32];
    if (setting.ends_with("Volume")) {
        // Rounds to the nearest whole: 0.756 reads 76%, where a plain cast would give 75%.
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(value * 100)));
    } else if (setting == "fieldOfView" || setting == "padLookSpeed") {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(value)));
    } else {
        std::snprintf(text, sizeof text, "%.2f", value);
    }
    return text;
}

}  // namespace

void OptionsMenu::Fields(FieldVisitor& visitor) {
    FIELD(panel);
    FIELD(rows);
    FIELD(bindings);
    FIELD(messageText);
    STATE(rebinding);
    STATE(message);
}

void OptionsMenu::Operations(OperationList<OptionsMenu>& operations) {
    operations.Add(kOpen, &OptionsMenu::Open);
    operations.Add(kClose, &OptionsMenu::Close);
    operations.Add(kRebind, &OptionsMenu::Rebind);
    operations.Add(kResetKeys, &OptionsMenu::ResetKeys);
}

void OptionsMenu::Update() {
    if (!IsOpen()) {
        return;
    }
    const game::Options& current = game::CurrentOptions();
    // Has to come before ReadWidgets, or the outdated widgets would be taken for an edit and undo
    // the outside change.
    if (current != shown_) {
        ShowOnWidgets(current);  // changed elsewhere (F11, a rebind, the reset)
    }
    const game::Options asked = ReadWidgets();
    if (asked != current) {
        game::SetOptions(asked);
    }
    // Holds what the widgets say, not what was stored. If TakeKey binds a key below, the next
    // frame finds the difference and refreshes the widgets.
    shown_ = asked;
    if (!rebinding.empty()) {
        TakeKey();
    }
    // Fetches the options again, since SetOptions or TakeKey may have changed them since the top
    // of the frame.
    ShowTexts(game::CurrentOptions());
}

// Escape cancels a rebind, else closes the screen. After every Update, so the panels under the
// screen see it open for this frame's Escape.
void OptionsMenu::LateUpdate() {
    if (!IsOpen() || !Input::GetKeyDown(KeyCode::Escape)) {
        return;
    }
    if (rebinding.empty()) {
        Close();
        return;
    }
    message = "REBIND CANCELLED";
    rebinding.clear();
}

// Covers the object going off without Close, so the open flag does not outlast it. The panel's own
// state is left alone.
void OptionsMenu::OnDisable() {
    game::SetOptionsScreenOpen(false);
}

void OptionsMenu::Open() {
    GameObject* screen = missing_.Require(*this, panel, kOpen, "panel");
    if (!screen) {
        return;
    }
    screen->SetActive(true);
    game::SetOptionsScreenOpen(true);
    // A wait or message left from an earlier visit must not greet the player. The widgets and
    // texts are filled here too, without waiting for the next Update.
    rebinding.clear();
    message.clear();
    ShowOnWidgets(game::CurrentOptions());
    ShowTexts(game::CurrentOptions());
}

void OptionsMenu::Close() {
    // A missing panel is passed over, so the wait and the open flag are still cleared.
    if (GameObject* screen = panel.get()) {
        screen->SetActive(false);
    }
    rebinding.clear();
    game::SetOptionsScreenOpen(false);
}

void OptionsMenu::Rebind(std::string action) {
    const game::ActionInfo* info = ActionWithId(action);
    // An unknown id leaves rebinding as it was. TakeKey relies on this check when it dereferences
    // its own lookup.
    if (!info) {
        missing_.Report(*this, kRebind, "an action id (\"" + action + "\")");
        return;
    }
    rebinding = action;
    message = "PRESS A KEY FOR " + std::string(info->caption) + " (ESCAPE CANCELS)";
}

void OptionsMenu::ResetKeys() {
    // Starts from a copy of the current options, so only the keys change.
    game::Options options = game::CurrentOptions();
    options.keys = game::Options::DefaultKeys();
    game::SetOptions(options);
    rebinding.clear();
    message = "KEYS RESET TO THE DEFAULTS";
}

bool OptionsMenu::IsOpen() const {
    const GameObject* screen = panel.get();
    // A missing panel counts as closed, which also keeps Update and LateUpdate idle.
    return screen && screen->activeSelf();
}

// The widgets are set silently: showing a value is no change of it.
void OptionsMenu::ShowOnWidgets(const game::Options& options) {
    for (const OptionsRow& row : rows) {
        if (Slider* slider = row.slider.get()) {
            if (const game::NumberSetting* number = NumberNamed(row.setting)) {
                slider->value = options.*number->member;
            } else if (row.setting == game::kFrameRateCapSetting) {
                // The slider carries the cap's place in the list, not the frame rate itself.
                slider->value = static_cast<float>(CapPlace(options.frameRateCap));
            }
        }
        if (Toggle* toggle = row.toggle.get()) {
            if (const game::SwitchSetting* setting = SwitchNamed(row.setting)) {
                toggle->isOn = options.*setting->member;
            }
        }
    }
    shown_ = options;
}

game::Options OptionsMenu::ReadWidgets() const {
    // Settings without a widget, such as the keys, keep their current values this way.
    game::Options options = game::CurrentOptions();
    for (const OptionsRow& row : rows) {
        if (const Slider* slider = row.slider.get()) {
            if (const game::NumberSetting* number = NumberNamed(row.setting)) {
                options.*number->member = std::clamp(slider->value, number->least, number->most);
            } else if (row.setting == game::kFrameRateCapSetting) {
                // Rounds to the nearest place, so 1.6 becomes 2, and clamps before the value is
                // used as an index.
                const int place = std::clamp(static_cast<int>(std::lround(slider->value)), 0,
                                             static_cast<int>(game::kFrameRateCaps.size()) - 1);
                options.frameRateCap = game::kFrameRateCaps[place];
            }
        }
        if (const Toggle* toggle = row.toggle.get()) {
            if (const game::SwitchSetting* setting = SwitchNamed(row.setting)) {
                options.*setting->member = toggle->isOn;
            }
        }
    }
    return options;
}

void OptionsMenu::ShowTexts(const game::Options& options) {
    for (const OptionsRow& row : rows) {
        Text* text = row.valueText.get();
        if (!text) {
            continue;
        }
        if (const game::NumberSetting* number = NumberNamed(row.setting)) {
            text->text = ValueText(row.setting, options.*number->member);
        } else if (row.setting == game::kFrameRateCapSetting) {
            // A cap of 0 or less stands for no limit.
            text->text = options.frameRateCap > 0 ? std::to_string(options.frameRateCap) : "NO CAP";
        }
    }
    for (const BindingRow& row : bindings) {
        const game::ActionInfo* info = ActionWithId(row.action);
        if (Text* text = row.keyText.get(); text && info) {
            // The waiting row shows dots instead of its old key; keys is indexed by the action's
            // enum value.
            text->text = row.action == rebinding
                             ? "..."
                             : game::KeyCaption(options.keys[static_cast<int>(info->action)]);
        }
    }
    if (Text* text = missing_.Require(*this, messageText, kUpdate, "messageText")) {
        text->text = message;
    }
}

// The first key that went down this frame answers the waiting row; Escape is LateUpdate's.
void OptionsMenu::TakeKey() {
    // Codes are tried in rising order, so of two keys pressed in the same frame the lower code is
    // tried first. Codes without a name are skipped, as the player could not be shown what was
    // bound.
    for (int key = 1; key <= kLastKeyCode; ++key) {
        if (key == KeyCode::Escape || !Input::GetKeyDown(key) || KeyName(key).empty()) {
            continue;
        }
        // Bind works on a copy that is stored only once it succeeds, so a refused key leaves the
        // settings untouched.
        game::Options options = game::CurrentOptions();
        const game::ActionInfo& info = *ActionWithId(rebinding);
        std::string refusal;
        if (!game::Bind(options, info.action, key, refusal)) {
            message = refusal + ": PRESS ANOTHER KEY";
            return;  // still waiting
        }
        game::SetOptions(options);
        message = std::string(info.caption) + " IS NOW " + game::KeyCaption(key);
        rebinding.clear();
        return;
    }
}
