/*
 * Builds the shared command on the first call to Current.
 */
#include "game/PlayerCommand.h"

namespace game {

PlayerCommand& PlayerCommand::Current() {
    static PlayerCommand command;
    return command;
}

}  // namespace game
