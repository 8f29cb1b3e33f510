/*
 * Polls the chosen rifle number every frame, turns it into an index by subtracting 1 and switches
 * just the models whose state differs; 0 becomes -1, which matches no index.
 */
#include "menus/ChosenRifleView.h"

#include "engine/GameObject.h"
#include "game/RunState.h"

using namespace engine;

void ChosenRifleView::Fields(FieldVisitor& visitor) {
    FIELD(rifles);
}

void ChosenRifleView::Update() {
    const int chosen = game::MenuChoices::GunSelected - 1;
    for (size_t i = 0; i < rifles.size(); ++i) {
        if (GameObject* rifle = missing_.Element(*this, rifles, i, "Update", "rifles")) {
            const bool shown = static_cast<int>(i) == chosen;
            if (rifle->activeSelf() != shown) {
                rifle->SetActive(shown);
            }
        }
    }
}
