#pragma once

// Building blocks of the scene generators: objects, transforms and widget rectangles as the
// scene files spell them, and writing a file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace scenejson {

using json = nlohmann::ordered_json;

struct Vec {
    float x = 0, y = 0, z = 0;
};

inline json Array(Vec v) {
    return json::array({v.x, v.y, v.z});
}

inline json Array2(Vec v) {
    return json::array({v.x, v.y});
}

// Red, green, blue, alpha, each 0..1.
inline json Rgba(float r, float g, float b, float a = 1) {
    return json::array({r, g, b, a});
}

// An object description; the position is left out at the origin.
inline json Object(const std::string& name, Vec position = {}) {
    json object{{"name", name}};
    if (position.x != 0 || position.y != 0 || position.z != 0) {
        object["position"] = Array(position);
    }
    return object;
}

// A fixed-size widget rectangle: its pivot `position` canvas units from the anchor point
// (0..1 of the parent, y up).
inline json Rect(Vec anchor, Vec position, Vec size) {
    return json{{"type", "RectTransform"},
                {"anchorMin", Array2(anchor)},
                {"anchorMax", Array2(anchor)},
                {"anchoredPosition", Array2(position)},
                {"sizeDelta", Array2(size)}};
}

// A rectangle that fills its parent, `inset` canvas units inside each edge.
inline json Stretch(float inset = 0) {
    return json{{"type", "RectTransform"},
                {"anchorMin", {0, 0}},
                {"anchorMax", {1, 1}},
                {"sizeDelta", {-2 * inset, -2 * inset}}};
}

// Writes the value as indented JSON; a failed write ends the tool.
inline void Write(const std::filesystem::path& file, const json& value, const char* tool) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << value.dump(1) << "\n";
    if (!out) {
        std::cerr << tool << ": cannot write " << file << "\n";
        std::exit(1);
    }
}

}  // namespace scenejson
