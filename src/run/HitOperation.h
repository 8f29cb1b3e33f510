#pragma once

#include <span>
#include <string>
#include <variant>

#include "engine/ComponentRegistry.h"
#include "engine/Value.h"
#include "engine/physics/Contacts.h"

// The hit record of a hit that no ray produced: on the receiver's own object and collider,
// at its position.
engine::RaycastHit HitOnOwnObject(engine::Component& receiver);

// Offers a hit receiver's OnHit to buttons and the scenario runner under that name. They have
// no ray hit to pass, so the call takes no argument (the hit lands on the receiver's position)
// or one [x, y, z] world hit point.
template <class Receiver>
void AddOnHitOperation(engine::OperationList<Receiver>& operations) {
    engine::Operation operation;
    operation.name = "OnHit";
    operation.parameterTypes = {"vector"};
    operation.call = [](engine::Component& component, std::span<const engine::Value> args,
                        std::string& error) {
        engine::RaycastHit hit = HitOnOwnObject(component);
        if (args.size() == 1 && std::holds_alternative<engine::Vector3>(args[0])) {
            hit.point = std::get<engine::Vector3>(args[0]);
        } else if (!args.empty()) {
            error = "takes no argument or one [x, y, z] hit point";
            return false;
        }
        static_cast<Receiver&>(component).OnHit(hit);
        return true;
    };
    operations.operations.push_back(std::move(operation));
}
