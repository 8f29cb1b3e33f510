#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/gui/GUIStyle.h"

class MainMenu;
namespace engine {
class Transform;
}  // namespace engine

// The armory door: a trigger zone (a trigger collider on this object, on the "Ignore Raycast"
// layer) that, while the soldier's root (tagged "Player") is inside, shows "Press ´F´ for MORE
// GUNS!" (hidden while the game is paused); F then moves the soldier to teleportPoint on the range,
// switches on the weapon group weaps, marks the objective finished on the level's MainMenu, clears
// the fog and removes the zone. It works once.
class TriggerActivate final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Designer fields
    engine::GUISkin guiStyle;                      // skin of the prompt
    engine::Ref<engine::GameObject> weaps;         // the weapon group switched on
    engine::Ref<engine::Transform> teleportPoint;  // where the soldier is moved
    engine::Ref<MainMenu> mm;                      // the level's in-game menu

    // Runtime state
    bool inside = false;                     // the soldier is in the zone
    engine::Ref<engine::GameObject> player;  // the soldier while inside

    static constexpr const char* kPrompt = "Press ´F´ for MORE GUNS!        ";

private:
    engine::MissingReference missing_{"TriggerActivate"};
};
