#include "app/content/GeneratedModel.h"

#include "app/content/ShowcaseBanner.h"
#include "app/content/ShowcaseHud.h"

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace app {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// One part: an object under `parent` at `position` (metres, parent space), drawn as `shape`
// scaled to `size` metres along its own axes when a shape is given.
Transform* Part(Transform& parent, const char* name, Vector3 position, const char* shape = nullptr,
                Vector3 size = Vector3::one(), Color color = Color::white(),
                Quaternion rotation = Quaternion::identity()) {
    engine::GameObject* object = parent.gameObject()->scene()->CreateObject(name, &parent);
    object->SetLayer(parent.gameObject()->layer());
    Transform* transform = object->transform();
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    if (shape) {
        transform->SetLocalScale(size);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = shape;
        renderer->color = color;
    }
    return transform;
}

// A limb hangs from its joint: the part object sits at the joint and its drawn piece below it.
void Limb(Transform& parent, const char* name, Vector3 joint, float length, float thickness,
          Color color, Color endColor) {
    Transform* pivot = Part(parent, name, joint);
    Part(*pivot, "Mesh", {0, -length * 0.5f, 0}, "capsule", {thickness, length * 0.5f, thickness},
         color);
    Part(*pivot, "End", {0, -length, 0}, "sphere", Vector3::one() * (thickness * 1.05f), endColor);
}

void NoShadows(Transform& root) {
    for (Transform* child : root.children()) {
        if (auto* renderer = child->gameObject()->GetComponent<engine::MeshRenderer>()) {
            renderer->castShadows = false;
        }
        NoShadows(*child);
    }
}

// Cylinders stand along y; a rifle's round parts lie along z.
const Quaternion kAlongZ = Quaternion::Euler(90, 0, 0);

}  // namespace

void GeneratedModel::Fields(engine::FieldVisitor& visitor) {
    FIELD(model);
    FIELD(primaryColor);
    FIELD(secondaryColor);
    FIELD(skinColor);
}

void GeneratedModel::Awake() {
    if (transform()->childCount() > 0) {
        return;  // a clone of a built model already has its parts
    }
    if (model == "Humanoid") {
        BuildHumanoid();
    } else if (model == "Rifle") {
        BuildRifle();
    } else {
        engine::Log::Warning("GeneratedModel on ", gameObject()->name, ": no model \"", model,
                             "\" (known: Humanoid, Rifle); nothing built");
    }
}

void GeneratedModel::BuildHumanoid() {
    Transform& root = *transform();
    Part(root, "Body", {0, 1.16f, 0}, "box", {0.44f, 0.6f, 0.24f}, primaryColor);
    Part(root, "Hips", {0, 0.88f, 0}, "box", {0.4f, 0.16f, 0.22f}, secondaryColor);
    Part(root, "Neck", {0, 1.5f, 0}, "cylinder", {0.1f, 0.05f, 0.1f}, skinColor);
    Transform* head = Part(root, "Head", {0, 1.64f, 0}, "sphere", {0.23f, 0.26f, 0.24f}, skinColor);
    // Hair and a cap brim read as a face direction from afar; sized in the head's space.
    Part(*head, "Cap", {0, 0.28f, -0.02f}, "sphere", {1.04f, 0.6f, 1.04f}, secondaryColor);
    Limb(root, "LeftArm", {-0.29f, 1.42f, 0}, 0.62f, 0.12f, primaryColor, skinColor);
    Limb(root, "RightArm", {0.29f, 1.42f, 0}, 0.62f, 0.12f, primaryColor, skinColor);
    Limb(root, "LeftLeg", {-0.11f, 0.86f, 0}, 0.82f, 0.16f, secondaryColor, {0.12f, 0.1f, 0.08f});
    Limb(root, "RightLeg", {0.11f, 0.86f, 0}, 0.82f, 0.16f, secondaryColor, {0.12f, 0.1f, 0.08f});
}

void GeneratedModel::BuildRifle() {
    Transform& root = *transform();
    const Color metal = primaryColor;
    const Color wood = secondaryColor;
    const Color glass{0.15f, 0.25f, 0.3f};
    Part(root, "Stock", {0, -0.02f, -0.28f}, "box", {0.05f, 0.11f, 0.36f}, wood);
    Part(root, "Grip", {0, -0.07f, -0.04f}, "box", {0.04f, 0.12f, 0.05f}, wood,
         Quaternion::Euler(-15, 0, 0));
    Part(root, "Receiver", {0, 0.02f, 0.12f}, "box", {0.06f, 0.08f, 0.4f}, metal);
    Part(root, "Fore", {0, -0.01f, 0.38f}, "box", {0.055f, 0.06f, 0.22f}, wood);
    Part(root, "Barrel", {0, 0.035f, 0.62f}, "cylinder", {0.025f, 0.3f, 0.025f}, metal, kAlongZ);
    Part(root, "Magazine", {0, -0.06f, 0.14f}, "box", {0.04f, 0.1f, 0.07f}, metal);
    Part(root, "Bolt", {0.05f, 0.04f, 0.02f}, "sphere", {0.03f, 0.03f, 0.03f}, metal);
    Transform* scope = Part(root, "Scope", {0, 0.11f, 0.12f}, "cylinder", {0.05f, 0.17f, 0.05f},
                            {0.08f, 0.08f, 0.09f}, kAlongZ);
    Part(*scope, "Lens", {0, 1.0f, 0}, "cylinder", {0.9f, 0.02f, 0.9f}, glass);
    Part(root, "Mount", {0, 0.075f, 0.12f}, "box", {0.03f, 0.03f, 0.12f}, metal);
    // Held in front of a weapon camera, the rifle would shade the ground far below it.
    NoShadows(root);
}

void RegisterContentComponents(engine::ComponentRegistry& registry) {
    registry.Register<GeneratedModel>("GeneratedModel");
    registry.Register<ShowcaseHud>("ShowcaseHud");
    registry.Register<ShowcaseBanner>("ShowcaseBanner");
}

}  // namespace app
