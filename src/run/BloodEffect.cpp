/*
 * Reads the blood setting once, in Awake, and mutes the effect unless it is 1; an unset preference
 * counts as 0, so blood is hidden by default.
 */
#include "run/BloodEffect.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "game/Progress.h"

using namespace engine;

void BloodEffect::Awake() {
    if (Preferences::GetInt(game::ProgressKeys::Blood, 0) == 1) {
        return;
    }
    for (MeshRenderer* mesh : GetComponentsInChildren<MeshRenderer>(true)) {
        mesh->SetEnabled(false);
    }
    for (AudioSource* sound : GetComponentsInChildren<AudioSource>(true)) {
        sound->SetEnabled(false);
    }
}
