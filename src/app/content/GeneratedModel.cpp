#include "app/content/GeneratedModel.h"

#include "app/content/CharacterLook.h"
#include "app/content/LevelLook.h"
#include "app/content/RectViewport.h"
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
    } else if (model == "SemiAutoRifle") {
        BuildSemiAutoRifle();
    } else {
        engine::Log::Warning("GeneratedModel on ", gameObject()->name, ": no model \"", model,
                             "\" (known: Humanoid, Rifle, SemiAutoRifle); nothing built");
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

namespace {

// A scope on its rings: the tube with its eyepiece and objective bell, the glass, the
// turrets, and the two rings standing on `mountY` (model space, metres).
void Scope(Transform& root, Vector3 centre, float length, float tube, float mountY, Color metal) {
    const Color black{0.07f, 0.07f, 0.08f};
    const Color glass{0.2f, 0.35f, 0.45f};
    Transform* scope = Part(root, "Scope", centre);
    const float half = length * 0.5f;
    Part(*scope, "Tube", {}, "cylinder", {tube, half * 0.72f, tube}, black, kAlongZ);
    Part(*scope, "Eyepiece", {0, 0, -half * 0.85f}, "cylinder",
         {tube * 1.3f, half * 0.15f, tube * 1.3f}, black, kAlongZ);
    Part(*scope, "Bell", {0, 0, half * 0.82f}, "cylinder",
         {tube * 1.55f, half * 0.18f, tube * 1.55f}, black, kAlongZ);
    Part(*scope, "Lens", {0, 0, half + 0.001f}, "cylinder", {tube * 1.4f, 0.002f, tube * 1.4f},
         glass, kAlongZ);
    Part(*scope, "Turret", {0, tube * 0.7f, 0}, "cylinder",
         {tube * 0.6f, tube * 0.35f, tube * 0.6f}, black);
    Part(*scope, "SideTurret", {tube * 0.7f, 0, 0}, "cylinder",
         {tube * 0.55f, tube * 0.3f, tube * 0.55f}, black, Quaternion::Euler(0, 0, 90));
    for (const float z : {-half * 0.4f, half * 0.4f}) {
        Part(*scope, "Ring", {0, 0, z}, "cylinder", {tube * 1.2f, 0.008f, tube * 1.2f}, metal,
             kAlongZ);
        const float base = mountY - centre.y;
        Part(*scope, "RingBase", {0, base * 0.5f, z}, "box", {tube * 0.6f, -base, 0.014f}, metal);
    }
}

}  // namespace

void GeneratedModel::BuildRifle() {
    Transform& root = *transform();
    const Color metal = primaryColor;
    const Color wood = secondaryColor;
    // A long wooden stock with a cheek comb, a round receiver with the bolt handle on the
    // right, a heavy barrel with a muzzle brake and a long scope.
    Part(root, "Stock", {0, -0.03f, -0.3f}, "box", {0.05f, 0.14f, 0.3f}, wood);
    Part(root, "Comb", {0, 0.055f, -0.27f}, "box", {0.044f, 0.05f, 0.2f}, wood);
    Part(root, "ButtPad", {0, -0.03f, -0.455f}, "box", {0.052f, 0.15f, 0.02f},
         {0.08f, 0.08f, 0.08f});
    Part(root, "Grip", {0, -0.045f, -0.09f}, "box", {0.044f, 0.1f, 0.12f}, wood,
         Quaternion::Euler(-20, 0, 0));
    Part(root, "Fore", {0, -0.012f, 0.33f}, "box", {0.06f, 0.07f, 0.5f}, wood);
    Part(root, "Receiver", {0, 0.03f, 0.1f}, "cylinder", {0.055f, 0.14f, 0.055f}, metal, kAlongZ);
    Part(root, "TriggerGuard", {0, -0.065f, 0.02f}, "box", {0.012f, 0.03f, 0.08f}, metal);
    Part(root, "Magazine", {0, -0.06f, 0.13f}, "box", {0.04f, 0.07f, 0.09f}, metal);
    Transform* bolt = Part(root, "Bolt", {0, 0.03f, 0.0f});
    Part(*bolt, "Handle", {0.045f, 0, 0}, "box", {0.07f, 0.012f, 0.014f}, metal);
    Part(*bolt, "Knob", {0.082f, -0.008f, 0}, "sphere", {0.026f, 0.026f, 0.026f}, metal);
    Part(root, "Barrel", {0, 0.03f, 0.69f}, "cylinder", {0.03f, 0.45f, 0.03f}, metal, kAlongZ);
    Part(root, "Brake", {0, 0.03f, 1.12f}, "cylinder", {0.045f, 0.04f, 0.045f}, metal, kAlongZ);
    Scope(root, {0, 0.12f, 0.1f}, 0.44f, 0.04f, 0.06f, metal);
    // Held in front of a weapon camera, the rifle would shade the ground far below it.
    NoShadows(root);
}

void GeneratedModel::BuildSemiAutoRifle() {
    Transform& root = *transform();
    const Color metal = primaryColor;
    const Color furniture = secondaryColor;
    // A pistol grip, a stock on its buffer tube, a boxy receiver with a rail, a curved
    // magazine, a long handguard, a short barrel with a flash hider and a short scope.
    Part(root, "Tube", {0, 0.02f, -0.2f}, "cylinder", {0.035f, 0.1f, 0.035f}, metal, kAlongZ);
    Part(root, "Stock", {0, -0.005f, -0.33f}, "box", {0.05f, 0.13f, 0.15f}, furniture);
    Part(root, "Cheek", {0, 0.065f, -0.32f}, "box", {0.045f, 0.03f, 0.11f}, furniture);
    Part(root, "Grip", {0, -0.075f, -0.03f}, "box", {0.036f, 0.11f, 0.045f}, furniture,
         Quaternion::Euler(-20, 0, 0));
    Part(root, "Receiver", {0, -0.005f, 0.06f}, "box", {0.055f, 0.06f, 0.24f}, metal);
    Part(root, "Upper", {0, 0.05f, 0.08f}, "box", {0.05f, 0.055f, 0.28f}, metal);
    Part(root, "Rail", {0, 0.083f, 0.1f}, "box", {0.026f, 0.012f, 0.32f}, metal);
    Transform* bolt = Part(root, "Bolt", {0, 0.06f, -0.065f});
    Part(*bolt, "Handle", {0, 0, 0}, "box", {0.07f, 0.012f, 0.02f}, metal);
    Part(root, "Magazine", {0, -0.1f, 0.12f}, "box", {0.045f, 0.15f, 0.08f}, furniture,
         Quaternion::Euler(12, 0, 0));
    Part(root, "Fore", {0, 0.04f, 0.39f}, "box", {0.066f, 0.066f, 0.34f}, furniture);
    Part(root, "Barrel", {0, 0.045f, 0.73f}, "cylinder", {0.026f, 0.2f, 0.026f}, metal, kAlongZ);
    Part(root, "Brake", {0, 0.045f, 0.935f}, "cylinder", {0.038f, 0.035f, 0.038f}, metal, kAlongZ);
    Scope(root, {0, 0.13f, 0.1f}, 0.3f, 0.036f, 0.089f, metal);
    NoShadows(root);
}

void RegisterContentComponents(engine::ComponentRegistry& registry) {
    registry.Register<GeneratedModel>("GeneratedModel");
    registry.Register<CharacterLook>("CharacterLook");
    registry.Register<LevelLook>("LevelLook");
    registry.Register<RectViewport>("RectViewport");
    registry.Register<ShowcaseHud>("ShowcaseHud");
    registry.Register<ShowcaseBanner>("ShowcaseBanner");
}

}  // namespace app
