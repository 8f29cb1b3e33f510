#pragma once

#include <string_view>

#include "engine/MissingReference.h"
#include "engine/animation/Animation.h"

// The clip steps the two first-person weapon animations share.
namespace infantry::WeaponClips {

// Starts the clip from its beginning at `speed`, stopping the others: a shot fired while the
// fire clip still plays restarts it. An unknown name is told once by the clip player.
// The clip player on the owner's object; null after one log line through `missing`.
engine::Animation* ClipPlayer(const engine::Component& owner, engine::MissingReference& missing,
                              const char* operation);

void PlayFromStart(engine::Animation& player, std::string_view clip, float speed);

}  // namespace infantry::WeaponClips
