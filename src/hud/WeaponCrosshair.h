#pragma once

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Texture.h"
#include "engine/gui/GUIStyle.h"
#include "game/SoldierStatus.h"
#include "game/WeaponStatus.h"

// Anywhere under the soldier's root: four bars round the screen centre. The gap between them
// widens while the soldier walks and fires and eases back at rest; a single-fire weapon kicks it
// open per shot. Hidden while the weapon is aimed and while the gap is wider than half the
// screen height. It reads the weapon holder's published weapon and soldier status only.
class WeaponCrosshair : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::AssetRef<engine::Texture2D> crosshairTexture;  // stretched over each bar
    float length = 15;                                     // bar length, px
    float width = 1;                                       // bar thickness, px
    bool dynamicCrosshair = true;  // false: the gap stays at defaultDistance
    float crosshairResponce = 60;  // gap step, px
    float defaultDistance = 40;    // resting gap, px
    float smooth = 0.3f;           // s: each frame the gap moves by frame time / smooth

    // Runtime state
    bool crosshair = true;  // draw (false while aimed)
    engine::GUIStyle lineStyle;
    float distance = 0;                            // gap between opposite bars, px
    float currentDistance = 0;                     // the gap the easing aims for, px
    engine::Ref<engine::Behaviour> weaponManager;  // the holder publishing both statuses

    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    void FireOrWalkStep(const game::WeaponStatus* weapon, float share);
    float EaseShare() const;

    const game::SoldierStatus::Source* motor_ = nullptr;
    const game::WeaponStatus::Source* source_ = nullptr;
    const game::WeaponStatus* weaponScript = nullptr;  // the weapon in hand
};
