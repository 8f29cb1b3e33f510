#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Texture.h"
#include "engine/gui/GUIStyle.h"
#include "game/AimScope.h"
#include "game/WeaponStatus.h"

// The scope overlay on a weapon's own object: a zoom slider at the left, always drawn, whose
// value the weapon reads to aim (above 1) and zoom; while the weapon is aimed, the scope picture
// fills the screen height and the listed objects (the weapon model, the hands) are switched off.
class SniperScope : public engine::Behaviour, public game::AimScope {
public:
    SniperScope();

    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::AssetRef<engine::Texture2D> scopeTexture;                  // 1.8 : 1 picture
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivate;  // off while aimed
    engine::GUISkin style;

    // Runtime state
    float vSliderValue = 0;  // 0 (bottom) to 15 (top)
    float w = 0;             // screen size in pixels, taken at construction and creation
    float h = 0;

    void Awake() override;
    void OnGUI() override;

    float SliderValue() const override { return vSliderValue; }

private:
    bool WeaponAimed() const;
    void ShowListed(bool shown);

    // The weapon's status: its own, or the weapon holder's above it, which publishes the
    // weapon in hand (this one whenever its overlay is drawn).
    const game::WeaponStatus::Source* weapScript_ = nullptr;
};
