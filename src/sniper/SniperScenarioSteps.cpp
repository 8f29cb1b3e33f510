#include "sniper/SniperScenarioSteps.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ScenarioRunner.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/PathMover.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"

using namespace engine;

namespace {

constexpr float kDefaultMuzzleVelocity = 790;  // m/s, when the rifle has no bullet to read
constexpr int kAimPasses = 4;                  // corrections for a view camera off the turning axis

struct AimRequest {
    std::string tag;
    std::string name;  // empty: any name
};

AimRequest ReadRequest(const nlohmann::json& step) {
    const nlohmann::json& value = step["aim_at"];
    if (!value.is_object() || !value.contains("tag") || !value["tag"].is_string()) {
        ScenarioContext::Refuse("aim_at: expected {\"tag\": \"...\"} with an optional \"name\"");
    }
    AimRequest request{value["tag"].get<std::string>(), {}};
    if (value.contains("name")) {
        if (!value["name"].is_string()) {
            ScenarioContext::Refuse("aim_at: \"name\" must be a string");
        }
        request.name = value["name"].get<std::string>();
    }
    for (const auto& [key, unused] : value.items()) {
        if (key != "tag" && key != "name") {
            ScenarioContext::Refuse("aim_at: unknown key \"" + key + "\"");
        }
    }
    return request;
}

GameObject* FindTarget(Scene& scene, const AimRequest& request) {
    for (GameObject* object : scene.FindAllWithTag(request.tag)) {
        if (request.name.empty() || object->name == request.name) {
            return object;
        }
    }
    ScenarioContext::Refuse("aim_at: no active object tagged \"" + request.tag + "\"" +
                            (request.name.empty() ? "" : " named \"" + request.name + "\""));
}

// The middle of what the bullet must strike: the object's collider, else its origin.
Vector3 TargetPoint(const GameObject& target) {
    const Collider* collider = target.GetComponent<Collider>();
    if (!collider) {
        collider = target.GetComponentInChildren<Collider>();
    }
    return collider ? collider->bounds().center : target.transform()->position();
}

Vector3 TargetVelocity(const GameObject& target) {
    if (const auto* mover = target.GetComponentInParent<platform::PathMover>()) {
        return mover->velocity();
    }
    if (const Rigidbody* body = target.GetComponentInParent<Rigidbody>()) {
        return body->velocity();
    }
    return Vector3::zero();
}

// What flies: the rifle in hand's bullet template, if it has one.
struct Flight {
    float speed = kDefaultMuzzleVelocity;
    Vector3 drift;  // m/s² of wind and, for bullets that fall, gravity
};

Flight FlightOf(const Gun* gun) {
    Flight flight;
    const GameObject* bullet = gun ? gun->Bullets.get() : nullptr;
    if (!bullet) {
        return flight;
    }
    if (const auto* settings = bullet->GetComponent<Qk_Bullet>()) {
        flight.speed = gun->BulletSpeed();
        // A new bullet takes the level's wind when an environment is set, as Qk_Bullet does.
        flight.drift =
            Qk_Globals::Environment ? Qk_Globals::Environment->WindSpeed : settings->WindSpeed;
    }
    if (const auto* body = bullet->GetComponent<Rigidbody>(); body && body->useGravity) {
        flight.drift += Physics::gravity();
    }
    return flight;
}

const Gun* GunInHand(const FPSController& player) {
    for (const Gun* gun : player.GetComponentsInChildren<Gun>()) {
        if (gun->Active) {
            return gun;
        }
    }
    return nullptr;
}

constexpr float kFirstRayReach = 20;  // m the bullet's first ray covers at once
constexpr double kRounding = 1e-4;    // a step due at a frame's end falls in the next frame

// How long the target walks before the bullet meets it. The shot leaves in the next frame,
// after whose walk the bullet starts. The step whose ray finds the target is the one after the
// step that carried the bullet past it, and its ray meets the target where the physics world
// last placed it: at the step before, which saw the walks of the frames before that step's.
float LeadTime(float distance, float speed, double frameSeconds) {
    const float step = Time::fixedDeltaTime();
    const double frame = frameSeconds * Time::timeScale();
    if (step <= 0 || frame <= 0 || speed <= 0) {
        return distance / std::max(speed, 1.0f);
    }
    const float stepsBeforeHit =
        distance <= kFirstRayReach ? 0 : std::ceil(distance / (speed * step));
    const double walks = std::max(1.0, std::ceil(stepsBeforeHit * step / frame + kRounding));
    return static_cast<float>(frame * walks);
}

// Where to look so that the bullet meets the target: ahead of a walker by its walk during
// the flight, and above and upwind of the target by the drift of the bullet.
Vector3 AimPoint(const GameObject& target, Vector3 from, const Flight& flight,
                 double frameSeconds) {
    const Vector3 point = TargetPoint(target);
    const float flightTime = Vector3::Distance(from, point) / std::max(flight.speed, 1.0f);
    const float leadTime = LeadTime(Vector3::Distance(from, point), flight.speed, frameSeconds);
    return point + TargetVelocity(target) * leadTime -
           0.5f * flight.drift * flightTime * flightTime;
}

float Yaw(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * Math::Rad2Deg;
}

float Pitch(Vector3 direction) {
    return std::asin(Math::Clamp(direction.normalized().y, -1.0f, 1.0f)) * Math::Rad2Deg;
}

// Turns the controller's view at once and holds it there: smoothing, kick and sway start
// from rest.
void SetView(FPSController& player, float yaw, float pitch) {
    player.rotationX = player.rotationXtemp = yaw;
    player.rotationY = player.rotationYtemp =
        FPSController::ClampAngle(pitch, player.minimumY, player.maximumY);
    player.mouseDirection = Vector2();
    player.stunY = 0;
    player.noisedeltaX = player.noisedeltaY = 0;
    player.localCameraRotationOffset = Vector3::zero();
    Transform& turned = *(player.FPSmain ? player.FPSmain.get() : player.gameObject())->transform();
    turned.SetLocalRotation(player.originalRotation *
                            Quaternion::AngleAxis(player.rotationX, Vector3::up()) *
                            Quaternion::AngleAxis(player.rotationY, Vector3::left()));
}

void AimStep(ScenarioContext& context, const nlohmann::json& step) {
    const AimRequest request = ReadRequest(step);
    Scene& scene = context.engine().activeScene();
    GameObject* target = FindTarget(scene, request);
    FPSController* player = scene.FindObjectOfType<FPSController>();
    if (!player) {
        ScenarioContext::Refuse("aim_at: the scene has no active FPSController");
    }
    const Gun* gun = GunInHand(*player);
    Camera* view = gun && gun->NormalCamera ? gun->NormalCamera.get() : player->FPSCamera.get();
    if (!view) {
        ScenarioContext::Refuse("aim_at: the sniper view has no camera");
    }
    const Flight flight = FlightOf(gun);
    // Each pass measures where the camera really looks and corrects by the difference.
    float yaw = player->rotationX;
    float pitch = player->rotationY;
    for (int pass = 0; pass < kAimPasses; ++pass) {
        const Vector3 from = view->transform()->position();
        const Vector3 wanted = AimPoint(*target, from, flight, context.frameSeconds()) - from;
        const Vector3 looking = view->transform()->forward();
        yaw += Math::DeltaAngle(Yaw(looking), Yaw(wanted));
        pitch += Pitch(wanted) - Pitch(looking);
        SetView(*player, Math::DeltaAngle(0, yaw), pitch);
    }
}

}  // namespace

void RegisterSniperScenarioSteps() {
    RegisterScenarioStep("aim_at", AimStep);
}
