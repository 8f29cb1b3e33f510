/*
 * Schedules its object's removal in Awake, so a lifeTime changed afterwards has no effect.
 */
#include "infantry/weapons/WaitForDestroy.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

void WaitForDestroy::Fields(engine::FieldVisitor& visitor) {
    FIELD(lifeTime, engine::AtLeast(0), "s");
}

void WaitForDestroy::Awake() {
    gameObject()->scene()->Destroy(*gameObject(), lifeTime);
}
