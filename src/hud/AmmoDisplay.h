#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/gui/GUIStyle.h"
#include "game/WeaponStatus.h"

// On the soldier's weapon holder: a row of weapon-name tabs across the top of the screen, the
// weapon in hand faded in (a tap on a tab switches to it), and a box in the lower right with
// its rounds: clip and reserve, the launcher's grenades alone, "∞" for the knife. It reads the
// holder's published status only.
class AmmoDisplay : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::GUISkin guiStyle;
    bool display = true;  // draw anything at all

    // Runtime state
    int bulletsLeft = 0;                           // rounds in the selected weapon's clip
    float clips = 0;                               // its reserve, or the launcher's grenades
    engine::Ref<engine::Behaviour> weaponManager;  // the holder publishing the weapons
    float color = 0;                               // opacity of the highlighted tab, 0..1

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // The box's text for the weapon: "∞", the grenades, or "clip | reserve".
    std::string AmmoText() const;

private:
    const game::WeaponStatus* Selected() const;
    void DrawTabs();

    const game::WeaponStatus::Source* source_ = nullptr;  // the holder as status publisher
    game::WeaponRack* rack_ = nullptr;                    // the holder as carried row
    const game::WeaponStatus* weaponscript = nullptr;     // the weapon whose rounds show
    const game::WeaponStatus* currentWeapon = nullptr;    // the weapon whose tab is lit
};
