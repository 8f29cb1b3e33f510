#include "menus/MainMenuManager.h"

void MainMenuManager::ClassFields(engine::FieldVisitor& visitor) {
    STATE(LevelSelected);
    STATE(GunSelected);
}
