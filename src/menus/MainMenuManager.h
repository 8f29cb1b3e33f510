#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"

// The main menu's controller. For now it carries only the choices that cross into the
// gameplay scene, so a scenario or the command line can start a level directly.
class MainMenuManager : public engine::Behaviour {
public:
    static void ClassFields(engine::FieldVisitor& visitor);

    // Class-wide
    static inline int LevelSelected = 0;  // level number 1..15 or 21..30; 0 before a choice
    static inline int GunSelected = 0;    // rifle 1 ("Barret") or 2 ("Blast"); 0 before a choice
};
