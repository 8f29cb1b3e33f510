#include "infantry/weapons/WeaponClips.h"

#include "engine/GameObject.h"

namespace infantry::WeaponClips {

engine::Animation* ClipPlayer(const engine::Component& owner, engine::MissingReference& missing,
                              const char* operation) {
    auto* player = owner.GetComponent<engine::Animation>();
    if (!player) {
        missing.Report(owner, operation, "clip player (Animation) on the same object");
    }
    return player;
}

void PlayFromStart(engine::Animation& player, std::string_view clip, float speed) {
    engine::AnimationState* state = player.State(clip);
    if (!state) {
        player.Play(clip);  // tells the clip player's log about the missing name
        return;
    }
    player.Rewind(clip);
    state->speed = speed;
    state->time = 0;
    player.Play(clip);
}

}  // namespace infantry::WeaponClips
