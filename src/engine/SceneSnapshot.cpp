/*
 * Turns a scene's state into JSON and reduces that JSON to one number. SceneSnapshot walks the
 * objects and hands components to ComponentState, which sends a FieldWriter through the
 * component's own Fields method. SceneStateHash then digests the dumped text, so a change in how a
 * value is written changes the hash too.
 */
#include "engine/SceneSnapshot.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/Fields.h"

namespace engine {
namespace {

// Writes into the caller's JSON object by reference, so that object must outlive the writer. A
// field named "type" or "enabled" would replace the entry ComponentState put there first.
struct FieldWriter : FieldVisitor {
    nlohmann::json& out;
    explicit FieldWriter(nlohmann::json& target) : out(target) {}
    void Visit(std::string_view name, FieldRole, const FieldRef& field) override {
        out[std::string(name)] = WriteField(field);
    }
};

nlohmann::json ComponentState(Component& component) {
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(component);
    nlohmann::json state = {{"type", type ? type->name : "unregistered"}};
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        state["enabled"] = behaviour->enabled();
    }
    FieldWriter writer(state);
    component.Fields(writer);
    return state;
}

}  // namespace

nlohmann::json SceneSnapshot(const Scene& scene) {
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* object : scene.objects()) {
        const Transform& transform = *object->transform();
        const Vector3 position = transform.localPosition();
        const Quaternion rotation = transform.localRotation();
        const Vector3 scale = transform.localScale();
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : object->components()) {
            // The transform's local pose is written below as position, rotation and scale.
            if (component.get() != &transform) {
                components.push_back(ComponentState(*component));
            }
        }
        objects.push_back({{"path", object->Path()},
                           {"active", object->activeSelf()},
                           {"layer", object->layer()},
                           {"tag", object->tag()},
                           {"position", {position.x, position.y, position.z}},
                           {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}},
                           {"scale", {scale.x, scale.y, scale.z}},
                           {"components", components}});
    }
    return objects;
}

uint64_t SceneStateHash(const Scene& scene) {
    // An empty scene dumps as "[]", so two bytes are hashed. The bytes are taken as unsigned
    // because a negative char would sign-extend and flip the upper bits in the XOR.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : SceneSnapshot(scene).dump()) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

}  // namespace engine
