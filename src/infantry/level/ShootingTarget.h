#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Quaternion.h"

namespace engine {
class MeshRenderer;
class Scene;
}  // namespace engine

// A practice target or a hostile dummy on the training ground: "ApplyDamage" takes hit points
// and flashes its surfaces; at 0 it falls over about its own x axis (its pivot at its foot) and
// counts as down. The level's menu reads how many of the scene's targets are still up.
class ShootingTarget : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<ShootingTarget>& operations);

    // Designer fields
    float hitPoints = 100;
    bool hostile = false;  // a dummy standing for an enemy rather than a paper target
    engine::Color flashColor{1, 0.25f, 0.2f, 1};
    float flashTime = 0.1f;  // s the surfaces show flashColor after a hit
    float fallAngle = 90;    // degrees about the local x axis when down
    float fallTime = 0.4f;   // s the fall takes

    // Runtime state
    float health = 0;     // hit points left
    bool downed = false;  // reached 0
    float fallen = 0;     // share of the fall done, 0..1
    float flashLeft = 0;  // s

    void Awake() override;
    void Update() override;

    void ApplyDamage(float damage);

    // Targets of the scene (switched on or not) that are still up, and all of them.
    static int Remaining(const engine::Scene& scene);
    static int Count(const engine::Scene& scene);

private:
    void ShowColors(bool flashing);

    engine::Quaternion standing_;  // local rotation at rest
    std::vector<engine::MeshRenderer*> surfaces_;
    std::vector<engine::Color> restColors_;
};
