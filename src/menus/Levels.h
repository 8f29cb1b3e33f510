#pragma once

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Texture.h"

// On a level button: shows the padlock picture while the button's level is still locked. The
// press itself goes to the main menu's LevelSelection, which checks the lock again.
class Levels : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Once, when the button first becomes active.
    void Start() override;

    // Designer fields
    int LevelNumber = 0;                         // 1..15 or 21..30, as the button passes on
    engine::AssetRef<engine::Texture2D> Locked;  // padlock picture of a locked button
};
