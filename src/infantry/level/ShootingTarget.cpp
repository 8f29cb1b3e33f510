/*
 * Turns incoming damage into a short colour flash and a timed fall. ApplyDamage only changes
 * health, flashLeft and downed, and Update then plays the flash and the fall out frame by frame.
 * Awake has to run first, since it records the upright rotation and the resting colours that both
 * effects work from.
 */
#include "infantry/level/ShootingTarget.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/MessageNames.h"

using namespace engine;

void ShootingTarget::Fields(FieldVisitor& visitor) {
    FIELD(hitPoints, AtLeast(0));
    FIELD(hostile);
    FIELD(flashColor);
    FIELD(flashTime, AtLeast(0), "s");
    FIELD(fallAngle, "degrees");
    FIELD(fallTime, AtLeast(0), "s");
    STATE(health);
    STATE(downed);
    STATE(fallen);
    STATE(flashLeft);
}

void ShootingTarget::Operations(OperationList<ShootingTarget>& operations) {
    operations.Add(game::Messages::ApplyDamage, &ShootingTarget::ApplyDamage);
}

void ShootingTarget::Awake() {
    health = hitPoints;
    standing_ = transform()->localRotation();
    // surfaces_ and restColors_ stay parallel: ShowColors restores surface i from colour i.
    surfaces_ = GetComponentsInChildren<MeshRenderer>(true);
    restColors_.clear();
    for (const MeshRenderer* surface : surfaces_) {
        restColors_.push_back(surface->color);
    }
}

void ShootingTarget::Update() {
    const float dt = Time::deltaTime();
    if (flashLeft > 0) {
        flashLeft -= dt;
        // The frame that brings flashLeft to 0 or below puts the resting colours back; later
        // frames skip this block.
        ShowColors(flashLeft > 0);
    }
    if (downed && fallen < 1) {
        // With fallTime 0.4, a 0.1 s frame adds 0.25, or 22.5 of 90 degrees. A fallTime of 0
        // finishes in one frame, avoiding the division.
        fallen = fallTime > 0 ? std::min(1.0f, fallen + dt / fallTime) : 1.0f;
        transform()->SetLocalRotation(standing_ * Quaternion::Euler(fallAngle * fallen, 0, 0));
    }
}

void ShootingTarget::ApplyDamage(float damage) {
    if (downed) {
        return;
    }
    health = std::max(0.0f, health - damage);
    flashLeft = flashTime;
    ShowColors(true);
    downed = health <= 0;
}

int ShootingTarget::Remaining(const Scene& scene) {
    const auto targets = scene.FindObjectsOfType<ShootingTarget>(true);
    return static_cast<int>(
        std::count_if(targets.begin(), targets.end(),
                      [](const ShootingTarget* target) { return !target->downed; }));
}

int ShootingTarget::Count(const Scene& scene) {
    return static_cast<int>(scene.FindObjectsOfType<ShootingTarget>(true).size());
}

void ShootingTarget::ShowColors(bool flashing) {
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        surfaces_[i]->color = flashing ? flashColor : restColors_[i];
    }
}
