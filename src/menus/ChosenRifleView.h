#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

// In the armory: of the rifle models turning over the rifle panel, only the chosen one shows
// (`MainMenuManager.GunSelected` 1 shows rifles[0], 2 shows rifles[1]; anything else none).
class ChosenRifleView : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Callbacks
    void Update() override;

    // Designer fields
    std::vector<engine::Ref<engine::GameObject>> rifles;  // [0] rifle 1, [1] rifle 2

private:
    engine::MissingReference missing_{"ChosenRifleView"};
};
