/*
 * Fills a hit record from the receiver itself, without casting a ray.
 */
#include "run/HitOperation.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

engine::RaycastHit HitOnOwnObject(engine::Component& receiver) {
    engine::RaycastHit hit;
    hit.transform = receiver.transform();
    hit.point = hit.transform->position();
    // Null when the receiver's object carries no collider.
    hit.collider = receiver.gameObject()->GetComponent<engine::Collider>();
    return hit;
}
