/*
 * On waking, walks every transform below its own object, depth first, and recolours or hides
 * pieces by exact object name; the object itself is not dressed.
 */
#include "app/content/CharacterLook.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace app {

void CharacterLook::Fields(engine::FieldVisitor& visitor) {
    FIELD(skin);
    FIELD(hair);
    FIELD(top);
    FIELD(bottom);
    FIELD(shoes);
    FIELD(headwear);
    FIELD(shortSleeves);
    FIELD(hat);
}

void CharacterLook::Awake() {
    for (engine::Transform* child : transform()->children()) {
        Dress(*child);
    }
}

void CharacterLook::Dress(engine::Transform& piece) {
    engine::GameObject& object = *piece.gameObject();
    const std::string& name = object.name;
    // Hiding does not end the walk: a hidden hat is still coloured and its children are still
    // visited.
    if (name == "Hat") {
        object.SetActive(hat);
    }
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
        // "Headwear" and "Hat" share one colour, but only "Hat" obeys the hat flag; a name
        // matching no slot leaves the renderer's colour alone.
        const std::pair<const char*, engine::Color> slots[] = {
            {"Skin", skin},    {"Hair", hair},
            {"Top", top},      {"Bottom", bottom},
            {"Shoes", shoes},  {"Headwear", headwear},
            {"Hat", headwear}, {"Sleeve", shortSleeves ? skin : top}};
        for (const auto& [slot, color] : slots) {
            if (name == slot) {
                renderer->color = color;
            }
        }
    }
    for (engine::Transform* child : piece.children()) {
        Dress(*child);
    }
}

}  // namespace app
