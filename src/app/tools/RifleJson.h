#pragma once

// The two rifles' models, shared by the mission generator (the rifle in hand) and the menu
// generator (the rifle turning on its card), so the menu shows the rifle the player holds.

#include "app/tools/SceneJson.h"

namespace scenejson {

// The Barret is a bolt-action rifle in black metal and walnut, the Blast a semi-automatic one
// in black and tan.
inline json RifleModel(bool boltAction) {
    if (boltAction) {
        return json{{"type", "GeneratedModel"},
                    {"model", "Rifle"},
                    {"primaryColor", Array({0.13f, 0.13f, 0.14f})},
                    {"secondaryColor", Array({0.4f, 0.24f, 0.13f})}};
    }
    return json{{"type", "GeneratedModel"},
                {"model", "SemiAutoRifle"},
                {"primaryColor", Array({0.1f, 0.1f, 0.11f})},
                {"secondaryColor", Array({0.64f, 0.55f, 0.4f})}};
}

// One turn about the vertical every 14.4 s (25 degrees a second), looped: the menu's pace for
// a rifle on show.
inline json TurnClip() {
    json keys = json::array();
    for (int i = 0; i <= 3; ++i) {
        keys.push_back(json{{"time", 4.8f * i}, {"value", Array({0, 120.0f * i, 0})}});
    }
    return json{{"name", "Turn"},
                {"length", 14.4f},
                {"wrapMode", "Loop"},
                {"curves", json::array({json{{"path", ""}, {"rotation", keys}}})}};
}

}  // namespace scenejson
