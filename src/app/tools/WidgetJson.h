#pragma once

// The look shared by the menu and the gameplay scene's panels: colours, pictures, texts,
// buttons, shaded panels and windows, as the scene files spell them.

#include <string>
#include <vector>

#include "app/tools/SceneJson.h"

namespace scenejson {

inline constexpr Vec kMiddle{0.5f, 0.5f};

inline const json kWhite = Rgba(1, 1, 1);
inline const json kMuted = Rgba(0.72f, 0.78f, 0.84f);
inline const json kAccent = Rgba(0.98f, 0.66f, 0.2f);
inline const json kInkText = Rgba(0.09f, 0.06f, 0.03f);
inline const json kWindow = Rgba(0.05f, 0.07f, 0.1f, 0.97f);
inline const json kDim = Rgba(0, 0, 0, 0.62f);

inline json Image(const json& color, const std::string& sprite = {}, bool takesPresses = true) {
    json image{{"type", "Image"}, {"color", color}};
    if (!sprite.empty()) {
        image["sprite"] = sprite;
    }
    if (!takesPresses) {
        image["raycastTarget"] = false;
    }
    return image;
}

// A text that lets presses through to what lies under it.
inline json TextOf(const std::string& text, int fontSize, const json& color,
                   const std::string& alignment = "MiddleCenter") {
    return json{{"type", "Text"},        {"text", text},           {"fontSize", fontSize},
                {"color", color},        {"alignment", alignment}, {"wordWrap", true},
                {"raycastTarget", false}};
}

inline json Label(const std::string& name, const std::string& text, json rect, int fontSize,
                  const json& color = kWhite, const std::string& alignment = "MiddleCenter") {
    json label = Object(name);
    label["components"] = json::array({std::move(rect), TextOf(text, fontSize, color, alignment)});
    return label;
}

inline json Group(const std::string& name, json rect, bool active = true) {
    json group = Object(name);
    group["components"] = json::array({std::move(rect)});
    if (!active) {
        group["active"] = false;
    }
    return group;
}

inline void AddChildren(json& object, std::vector<json> children) {
    if (!object.contains("children")) {
        object["children"] = json::array();
    }
    for (json& child : children) {
        object["children"].push_back(std::move(child));
    }
}

// A designer-set call of `operation` on the `component` of the object at `target`, with a
// string, an integer or no argument.
inline json Call(const std::string& target, const std::string& component,
                 const std::string& operation, const json& argument = json()) {
    json call{{"target", target}, {"component", component}, {"operation", operation}};
    if (argument.is_string()) {
        call["argument"] = "String";
        call["stringArgument"] = argument;
    } else if (argument.is_number_integer()) {
        call["argument"] = "Int";
        call["intArgument"] = argument;
    }
    return call;
}

enum class Look { Primary, Secondary };

// A button making `call` when pressed: orange for the way forward, dark glass for everything
// else.
inline json PressButton(const std::string& name, const std::string& caption, json rect, json call,
                        Look look = Look::Secondary, int fontSize = 30) {
    json button = Object(name);
    const bool primary = look == Look::Primary;
    button["components"] =
        json::array({std::move(rect),
                     Image(kWhite, primary ? "textures/menu_button" : "textures/menu_button_dark"),
                     json{{"type", "Button"}, {"onClick", json::array({std::move(call)})}}});
    AddChildren(button,
                {Label("Label", caption, Stretch(), fontSize, primary ? kInkText : kWhite)});
    return button;
}

// A full-screen panel; `shade` darkens what lies under it and takes its presses.
inline json Panel(const std::string& name, bool active, const json& shade = json()) {
    json panel = Object(name);
    panel["active"] = active;
    panel["components"] = json::array({Stretch()});
    if (!shade.is_null()) {
        panel["components"].push_back(Image(shade));
    }
    return panel;
}

// A dark window at `position` from the screen's middle, with an accent bar on top and an
// optional title.
inline json Window(const std::string& title, Vec size, Vec position = {}) {
    json window = Object("Window");
    window["components"] = json::array({Rect(kMiddle, position, size), Image(kWindow)});
    json bar = Object("Bar");
    bar["components"] =
        json::array({Rect({0.5f, 1}, {0, -3}, {size.x, 6}), Image(kAccent, {}, false)});
    AddChildren(window, {bar});
    if (!title.empty()) {
        AddChildren(window,
                    {Label("Title", title, Rect({0.5f, 1}, {0, -52}, {size.x - 40, 60}), 40)});
    }
    return window;
}

}  // namespace scenejson
