/*
 * Swaps the button's picture for the padlock when the stored LevelsUnlocked, 0 if absent, is below
 * LevelNumber: with 4 stored, button 4 keeps its picture and button 5 gets the padlock.
 */
#include "menus/Levels.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Image.h"
#include "game/Progress.h"

using namespace engine;

void Levels::Fields(FieldVisitor& visitor) {
    FIELD(LevelNumber);
    FIELD(Locked);
}

void Levels::Start() {
    if (Preferences::GetInt(game::ProgressKeys::LevelsUnlocked, 0) >= LevelNumber) {
        return;  // unlocked: the designer's picture stays
    }
    Image* image = GetComponent<Image>();
    if (!image) {
        Log::Warning("Levels on '", gameObject()->Path(),
                     "': Start: no image to show the padlock on");
        return;
    }
    image->sprite = Locked;
}
