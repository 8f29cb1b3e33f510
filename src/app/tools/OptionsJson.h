/*
 * Builds the scene JSON for a settings screen and for a button that opens it. OptionsScreen is the
 * entry point: it makes the window, has AddColumn and KeysList fill it, and puts an OptionsMenu
 * component on the outer object. The two helpers return results in two ways: they make widgets and
 * also append entries to the `rows` and `bindings` arrays, which tell OptionsMenu the setting or
 * action and the paths of its widgets. Those paths are plain strings put together from `at` and
 * object names, so renaming an object means changing the paths that spell it.
 */
#pragma once

// The OPTIONS screen as every scene carries it (the menu's, the missions', the training
// ground's): look, sound, display, play and pad settings in two columns and the bindings of both
// modes in a scrolled list, with the message line, RESET KEYS and BACK. The OPTIONS button that
// opens it goes on a panel of the scene.

#include <algorithm>
#include <string>
#include <vector>

#include "app/tools/WidgetJson.h"
#include "game/Options.h"

namespace optionsjson {

using namespace scenejson;

inline constexpr Vec kWindowSize{1220, 680};
// Rows are centred at x -410 and 0 and the key list at 410, so at this width they span -600..-220,
// -190..190 and 220..600, inside the window's -610..610.
inline constexpr Vec kRowSize{380, 44};
// Nine rows put the last centre at 188 - 8 * 50 = -212. A tenth would land at -262, on the message
// line at -250.
inline constexpr float kRowStep = 50;
inline constexpr float kFirstRowY = 188;
inline constexpr float kKeyRowStep = 38;
inline constexpr Vec kKeysSize{380, 435};

// The OptionsMenu's object and its screen under `at` ("Canvas/").
inline std::string MenuPath(const std::string& at) {
    // `at` is joined without a separator, so it must end in a slash.
    return at + "Options";
}
// Ends in a slash, unlike MenuPath, so child names can be appended directly. The middle names
// repeat those given to the panel in OptionsScreen and to the object made by Window().
inline std::string WindowPath(const std::string& at) {
    return MenuPath(at) + "/OptionsPanel/Window/";
}

struct Row {
    // Serves as the lookup key in the game's settings, as the row's object name and as the
    // "setting" of its menu entry.
    std::string setting;
    std::string caption;
};

// A caption from the row's left edge, `width` wide.
inline json RowLabel(const std::string& caption, float width) {
    // The position is that of the label's centre, hence half the width: a 170 wide caption is
    // centred at 95 and covers 10..180, just short of the slider track, which starts at 185.
    return Label("Label", caption, Rect({0, 0.5f}, {10 + width / 2, 0}, {width, 40}), 18, kWhite,
                 "MiddleLeft");
}

// The result points into the list that NumberSettings() gives, so it is good only while that list
// lives. Null means the name is not a number setting.
inline const game::NumberSetting* NumberNamed(const std::string& name) {
    for (const game::NumberSetting& setting : game::NumberSettings()) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

// A slider row: caption, the track with its fill, the value. The frame-rate cap slides over
// the places of its choices.
inline json SliderRow(const std::string& path, const Row& row, Vec position) {
    // Null stands for the frame-rate cap here, whose slider holds an index into kFrameRateCaps:
    // four choices would give 0..3 in whole steps. A name that is neither a switch nor a number
    // setting also takes this path, so a new row's name must match its setting exactly.
    const game::NumberSetting* number = NumberNamed(row.setting);
    const bool whole = !number || row.setting == "fieldOfView" || row.setting == "padLookSpeed";
    const float least = number ? number->least : 0;
    const float most = number ? number->most : static_cast<float>(game::kFrameRateCaps.size() - 1);
    json object = Object(row.setting);
    object["components"] =
        json::array({Rect(kMiddle, position, kRowSize), Image(Rgba(1, 1, 1, 0.06f))});
    json track = Object("Track");
    track["components"] =
        json::array({Rect({0, 0.5f}, {245, 0}, {120, 18}), Image(Rgba(0, 0, 0, 0.6f)),
                     json{{"type", "Slider"},
                          {"minValue", least},
                          {"maxValue", most},
                          {"wholeNumbers", whole},
                          {"value", least},
                          {"fillRect", path + row.setting + "/Track/Fill"}}});
    // Both anchors lie on the track's left edge, so the fill is written with no width of its own.
    json fill = Object("Fill");
    fill["components"] = json::array({json{{"type", "RectTransform"},
                                           {"anchorMin", {0, 0}},
                                           {"anchorMax", {0, 1}},
                                           {"sizeDelta", {0, 0}}},
                                      Image(kAccent, {}, false)});
    // The fill has to go in first, because the next call copies `track` into the row.
    AddChildren(track, {fill});
    AddChildren(object, {RowLabel(row.caption, 170), track,
                         Label("Value", "", Rect({1, 0.5f}, {-37, 0}, {66, 40}), 18, kAccent)});
    return object;
}

inline json ToggleRow(const std::string& path, const Row& row, Vec position) {
    json object = Object(row.setting);
    // The Toggle sits on the row itself. The box, check and caption let presses through, so the
    // whole row can be pressed, not just the box.
    object["components"] =
        json::array({Rect(kMiddle, position, kRowSize), Image(Rgba(1, 1, 1, 0.06f)),
                     json{{"type", "Toggle"}, {"graphic", path + row.setting + "/Box/Check"}}});
    json box = Object("Box");
    box["components"] =
        json::array({Rect({1, 0.5f}, {-28, 0}, {32, 32}), Image(Rgba(0, 0, 0, 0.6f), {}, false)});
    json check = Object("Check");
    // An inset of 6 in the 32 wide box leaves a check of 20.
    check["components"] = json::array({Stretch(6), Image(kAccent, {}, false)});
    AddChildren(box, {check});
    AddChildren(object, {RowLabel(row.caption, 300), box});
    return object;
}

inline bool IsSwitch(const std::string& setting) {
    for (const game::SwitchSetting& candidate : game::SwitchSettings()) {
        if (candidate.name == setting) {
            return true;
        }
    }
    return false;
}

// One column of rows at `x`, each added to the menu's list of rows.
inline void AddColumn(json& window, json& menuRows, const std::string& path,
                      const std::string& name, const std::string& title, float x,
                      const std::vector<Row>& rows) {
    AddChildren(window, {Label(name, title, Rect(kMiddle, {x, kFirstRowY + 46}, {kRowSize.x, 36}),
                               20, kMuted)});
    float y = kFirstRowY;
    for (const Row& row : rows) {
        const bool toggle = IsSwitch(row.setting);
        AddChildren(window, {toggle ? ToggleRow(path, row, {x, y}) : SliderRow(path, row, {x, y})});
        // A switch's entry names the row object, which holds the Toggle. A slider's names the
        // Track, which holds the Slider, and the text that shows its value.
        json entry{{"setting", row.setting}};
        if (toggle) {
            entry["toggle"] = path + row.setting;
        } else {
            entry["slider"] = path + row.setting + "/Track";
            entry["valueText"] = path + row.setting + "/Value";
        }
        menuRows.push_back(std::move(entry));
        y -= kRowStep;
    }
}

inline std::string RowName(std::string_view id) {
    // Used for object names only; the Rebind call and the "action" entry keep the dotted id.
    std::string name(id);
    std::ranges::replace(name, '.', '_');  // a dot would read as a field in a scenario address
    return name;
}

// The bindings list: a header per mode and a row per action, each pressed to rebind.
inline json KeysList(const std::string& at, json& menuBindings) {
    const std::string path = WindowPath(at) + "Keys/Content/";
    std::vector<json> lines;
    // Grows downwards from the top of the content and ends as the total height of the lines.
    float y = 0;
    // Overwrites component 0, where Label and PressButton both put their rectangle; this is why
    // the callers pass an empty one. The first line is centred at -19, the second at -57.
    const auto place = [&](json line) {
        line["components"][0] = Rect({0.5f, 1}, {0, -(y + kKeyRowStep / 2)}, {372, 34});
        lines.push_back(std::move(line));
        y += kKeyRowStep;
    };
    game::Mode mode = game::Mode::Infantry;
    for (const game::ActionInfo& info : game::AllActions()) {
        // A header is added whenever the mode changes, so the actions must come grouped by mode or
        // a header and its name would repeat. The empty check gives the first action a header
        // whatever `mode` started as.
        if (lines.empty() || info.mode != mode) {
            mode = info.mode;
            const bool sniper = mode == game::Mode::Sniper;
            place(Label(sniper ? "SniperTitle" : "SoldierTitle",
                        sniper ? "SNIPER POST" : "SOLDIER ON FOOT", Rect({}, {}, {}), 18, kMuted));
        }
        const std::string name = RowName(info.id);
        json row = PressButton(name, "", Rect({}, {}, {}),
                               Call(MenuPath(at), "OptionsMenu", "Rebind", std::string(info.id)),
                               Look::Secondary, 18);
        // Replaces the single caption PressButton made, since this row needs a caption and a key
        // text side by side.
        row["children"] =
            json::array({Label("Label", std::string(info.caption),
                               Rect({0, 0.5f}, {110, 0}, {200, 30}), 17, kWhite, "MiddleLeft"),
                         Label("Key", "", Rect({1, 0.5f}, {-80, 0}, {150, 30}), 17, kAccent)});
        place(std::move(row));
        menuBindings.push_back(json{{"action", info.id}, {"keyText", path + name + "/Key"}});
    }
    json content = Object("Content");
    // Must follow the loop, when `y` is final. Centring at -y / 2 puts the content's top edge on
    // the list's top edge: 20 lines give a height of 760 and a centre at -380.
    content["components"] = json::array({Rect({0.5f, 1}, {0, -y / 2}, {kKeysSize.x, y})});
    AddChildren(content, std::move(lines));
    json keys = Object("Keys");
    // The centre at -7.5 puts the top at 210, level with the top edge of the first setting rows
    // (188 + 22).
    keys["components"] =
        json::array({Rect(kMiddle, {410, -7.5f}, kKeysSize), Image(Rgba(0, 0, 0, 0.35f)),
                     json{{"type", "ScrollRect"},
                          {"content", WindowPath(at) + "Keys/Content"},
                          {"horizontal", false},
                          {"movementType", "Clamped"}}});
    AddChildren(keys, {content});
    return keys;
}

// The screen's object under `at`, to go last among the canvas's children so it draws over
// every panel.
inline json OptionsScreen(const std::string& at) {
    const std::string path = WindowPath(at);
    const std::string menu = MenuPath(at);
    json window = Window("OPTIONS", kWindowSize);
    // Opaque: it opens over the settings and pause windows, whose words must not show through.
    window["components"][1]["color"] = Rgba(0.05f, 0.07f, 0.1f, 1);
    // Both must be filled before the OptionsMenu component is built below, as it takes copies.
    // `bindings` is filled by the KeysList call inside the window's list of children.
    json rows = json::array(), bindings = json::array();
    AddColumn(window, rows, path, "LookTitle", "LOOK AND SOUND", -410,
              {{"lookSensitivity", "LOOK SENSITIVITY"},
               {"touchLookSensitivity", "TOUCH LOOK"},
               {"zoomedLookRatio", "ZOOMED LOOK"},
               {"invertY", "INVERT Y"},
               {"fieldOfView", "SOLDIER VIEW"},
               {"masterVolume", "MASTER VOLUME"},
               {"musicVolume", "MUSIC VOLUME"},
               {"effectsVolume", "EFFECTS VOLUME"}});
    AddColumn(window, rows, path, "DisplayTitle", "DISPLAY, PLAY AND PAD", 0,
              {{"fullscreen", "FULLSCREEN"},
               {"vsync", "VSYNC"},
               {std::string(game::kFrameRateCapSetting), "FRAME RATE CAP"},
               {"showFrameRate", "SHOW FRAME RATE"},
               {"toggleAim", "TOGGLE AIM (SOLDIER)"},
               {"toggleBreath", "TOGGLE BREATH (SNIPER)"},
               {"padDeadZone", "PAD DEAD ZONE"},
               {"padResponseCurve", "PAD CURVE"},
               {"padLookSpeed", "PAD LOOK SPEED"}});
    AddChildren(window,
                {Label("KeysTitle", "KEYS (PRESS A ROW, THEN A KEY)",
                       Rect(kMiddle, {410, kFirstRowY + 46}, {kRowSize.x, 36}), 20, kMuted),
                 KeysList(at, bindings),
                 Label("Message", "", Rect(kMiddle, {0, -250}, {1100, 36}), 20, kAccent),
                 PressButton("ResetKeys", "RESET KEYS", Rect(kMiddle, {-150, -298}, {260, 56}),
                             Call(menu, "OptionsMenu", "ResetKeys"), Look::Secondary, 24),
                 PressButton("Back", "BACK", Rect(kMiddle, {150, -298}, {260, 56}),
                             Call(menu, "OptionsMenu", "Close"), Look::Primary, 24)});
    // Written inactive, so the screen starts closed. OptionsMenu goes on the parent object
    // instead, which is left active and is the target of the Open, Close, ResetKeys and Rebind
    // calls.
    json panel = Panel("OptionsPanel", false, kDim);
    AddChildren(panel, {window});
    json object = Object("Options");
    object["components"] = json::array({Stretch(), json{{"type", "OptionsMenu"},
                                                        {"panel", menu + "/OptionsPanel"},
                                                        {"rows", rows},
                                                        {"bindings", bindings},
                                                        {"messageText", path + "Message"}}});
    AddChildren(object, {panel});
    return object;
}

// The button that opens the screen under `at`.
inline json OptionsButton(const std::string& at, json rect, int fontSize = 28) {
    // This object is named "Options" like the menu's own, so it belongs on a panel: directly under
    // `at` the two would share one path. `at` must be the one given to OptionsScreen.
    return PressButton("Options", "OPTIONS", std::move(rect),
                       Call(MenuPath(at), "OptionsMenu", "Open"), Look::Secondary, fontSize);
}

}  // namespace optionsjson
