#include "sniper/Qk_Bullet.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/HitReceiver.h"
#include "game/Progress.h"
#include "game/RunState.h"
#include "sniper/Hit_Head.h"
#include "sniper/Qk_ActionPreset.h"
#include "sniper/Qk_BulletHiter.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"

using namespace engine;

namespace {
constexpr float kMinRayLength = 2;        // m: a slow bullet still looks this far
constexpr float kStillDistance = 0.2f;    // m taken as flown when the bullet did not move
constexpr float kForwardCone = 0.5f;      // cosine: hits within 60 degrees of the shot count
constexpr float kDebugLineLifeTime = 10;  // s
constexpr int kHeadShotMark = 300;        // what the level run is told of a head shot
constexpr float kPredictionSegment = 1;   // m tested per prediction step
constexpr const char* kTerroristTag = "Terrorist";
constexpr const char* kCivillianTag = "Civillian";

// Layers a hit ray passes through: "Ignore Raycast" (goal zones), water and the game's three
// effect layers.
constexpr int kHitRayLayers = ~((1 << 2) | (1 << 4) | (1 << 26) | (1 << 27) | (1 << 29));

}  // namespace

void Qk_Bullet::Fields(FieldVisitor& visitor) {
    FIELD(ParticleSticky);
    FIELD(Homing);
    FIELD(Damage);
    FIELD(DamageMethodName);
    FIELD(DoHitMethodName);
    FIELD(MuzzleVelocity);
    FIELD(LifeTime);
    FIELD(DestroyDuration);
    FIELD(HitForce);
    FIELD(HitCountMax);
    FIELD(DestroyWhenHit);
    FIELD(RunningRaylength);
    FIELD(FirstRaylength);
    FIELD(DetectorLength);
    FIELD(IgnoreTag);
    FIELD(DestroyerTag);
    FIELD(WindSpeed);
    FIELD(lineRenderer);
    FIELD(HitDistance);
    STATE(hited);
    STATE(firsthited);
    STATE(destroyed);
    STATE(actionPreset);
    STATE(pointShoot);
    STATE(initialPosition);
    STATE(initialVelocity);
    STATE(initialDirection);
    STATE(hittedList);
    STATE(targetLocked);
    STATE(targetLockedOffset);
    STATE(rigidBodyComp);
    STATE(runningmMagnitude);
    STATE(latestPosition);
    STATE(hitcount);
    STATE(targetdetected);
}

void Qk_Bullet::Operations(OperationList<Qk_Bullet>& operations) {
    operations.Add("RayShoot", &Qk_Bullet::RayShoot);
}

bool Qk_Bullet::CompareCastHit(const casthit& a, const casthit& b) {
    return a.distance < b.distance;
}

// Runs inside the rifle's Instantiate, before the rifle sets the bullet's direction.
void Qk_Bullet::Awake() {
    if (Qk_Globals::Environment) {
        WindSpeed = Qk_Globals::Environment->WindSpeed;
    }
    rigidBodyComp.Reset(GetComponent<Rigidbody>());
    if (!rigidBodyComp) {
        Log::Error("Qk_Bullet on ", gameObject()->Path(), ": no Rigidbody; it cannot fly");
    }
    targetLocked.Reset(nullptr);
    initialPosition = transform()->position();
    if (auto* camera = FindObjectOfType<Qk_ActionPresetSource>()) {
        actionPreset.Reset(camera->GetPresets());
    }
    if (actionPreset) {
        actionPreset->Shoot(gameObject());
    }
    if (auto* look = GetComponent<engine::MeshRenderer>()) {
        look->SetEnabled(true);  // a template may keep its look off
    }
    if (auto* sound = GetComponent<AudioSource>()) {
        const int setting = Preferences::GetInt(game::ProgressKeys::Sound, 0);
        if (setting == 1 || setting == 0) {
            sound->SetEnabled(setting == 1);
        }
    }
}

void Qk_Bullet::Start() {
    const Vector3 forward = transform()->forward();
    initialVelocity = forward * MuzzleVelocity;
    initialDirection = forward;
    pointShoot = latestPosition = transform()->position();
    if (rigidBodyComp) {
        rigidBodyComp->mass = 1;
        rigidBodyComp->drag = 0;
        rigidBodyComp->angularDrag = 0;
    }
    hited = firsthited = destroyed = false;
    if (!RayShoot(true)) {
        if (rigidBodyComp && rigidBodyComp->useGravity) {
            PredictTrajectory();
        } else {
            FirstDetection();
        }
    }
    Destroy(gameObject(), LifeTime);
    if (rigidBodyComp) {
        rigidBodyComp->SetVelocity(initialVelocity);
        transform()->SetRotation(Quaternion::LookRotation(initialVelocity));
    }
}

// The body moves after FixedUpdate, so the distance from `latestPosition` is the path of the
// step just run. It is measured here, not once a frame: a frame may hold several steps.
void Qk_Bullet::FixedUpdate() {
    runningmMagnitude = Vector3::Distance(transform()->position(), latestPosition);
    if (runningmMagnitude <= 0) {
        runningmMagnitude = kStillDistance;
    }
    if (rigidBodyComp) {
        Vector3 velocity = rigidBodyComp->velocity();
        if (targetLocked && Homing) {
            const Vector3 aim = targetLocked->transform()->position() + targetLockedOffset;
            velocity = (aim - transform()->position()).normalized() * MuzzleVelocity;
        }
        velocity += WindSpeed * Time::fixedDeltaTime();
        rigidBodyComp->SetVelocity(velocity);
        transform()->SetRotation(Quaternion::LookRotation(velocity));
    }
    if (!destroyed) {
        RayShoot(false);
        if (!hited) {
            RunningDetection();
        }
    }
    latestPosition = transform()->position();
}

bool Qk_Bullet::RayShoot(bool first) {
    const HitRay ray = MakeRay(first);
    DrawDebugLine(ray);
    Physics::RaycastAll(ray.origin, ray.direction, rayHits_, ray.length, kHitRayLayers);
    const std::vector<RaycastHit>& hits = rayHits_;
    std::vector<casthit> candidates = CollectCandidates(hits);
    std::stable_sort(candidates.begin(), candidates.end(), &Qk_Bullet::CompareCastHit);

    const bool wasDestroyed = destroyed;
    bool processed = false;
    for (const casthit& candidate : candidates) {
        if (hitcount >= HitCountMax) {
            break;
        }
        const RaycastHit& hit = hits[candidate.index];
        TellTargets(hit);
        ProcessHit(hit, ray.direction, first);
        processed = true;
        if (destroyed) {
            break;  // what lies behind the hit that stopped the bullet is covered by it
        }
    }
    if (destroyed && !wasDestroyed) {
        Finish();
    }
    return processed;
}

// A running ray looks back along the way the bullet came, not along its new velocity: a
// homing turn made in this step (toward a point it just flew past) would otherwise point the
// ray over a stretch the bullet never crossed, and it would circle its target for ever.
Qk_Bullet::HitRay Qk_Bullet::MakeRay(bool first) const {
    if (first) {
        return {initialPosition, initialDirection, std::max(FirstRaylength, kMinRayLength)};
    }
    const Vector3 position = transform()->position();
    Vector3 direction = (position - latestPosition).normalized();
    if (direction == Vector3::zero()) {
        const Vector3 velocity = rigidBodyComp ? rigidBodyComp->velocity() : transform()->forward();
        direction = velocity.normalized();
    }
    const float length = std::max(runningmMagnitude, kMinRayLength);
    return {position - direction * length, direction, length};
}

void Qk_Bullet::DrawDebugLine(const HitRay& ray) {
    if (!lineRenderer) {
        return;
    }
    GameObject* line =
        Instantiate(*lineRenderer, ray.origin, Quaternion::LookRotation(ray.direction));
    if (!line) {
        return;
    }
    std::ostringstream name;
    name << "laser " << ray.length << " direction " << ray.direction;
    line->name = name.str();
    Destroy(line, kDebugLineLifeTime);
}

// The hits inside the forward cone this bullet may still process, in the order the ray
// reports them.
std::vector<casthit> Qk_Bullet::CollectCandidates(const std::vector<RaycastHit>& hits) {
    std::vector<casthit> candidates;
    for (size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit& hit = hits[i];
        if (!hit.collider || !InForwardCone(hit.point)) {
            continue;
        }
        GameObject* struck = hit.collider->gameObject();
        const bool seen =
            std::find(hittedList.begin(), hittedList.end(), hit.collider) != hittedList.end();
        if (!Ignored(struck->tag()) && struck != gameObject() && !seen) {
            hittedList.emplace_back(hit.collider);
            candidates.push_back(
                {static_cast<int>(i), Vector3::Distance(initialPosition, hit.point), struck->name});
        }
    }
    return candidates;
}

bool Qk_Bullet::InForwardCone(Vector3 point) const {
    return Vector3::Dot((point - initialPosition).normalized(), initialDirection) > kForwardCone;
}

bool Qk_Bullet::Ignored(const std::string& tag) const {
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) != IgnoreTag.end();
}

// Only the shot that kills a terrorist marks a head shot: a head struck after the body shot
// pays nothing.
void Qk_Bullet::TellTargets(const RaycastHit& hit) {
    GameObject* struck = hit.collider->gameObject();
    if (!IsTarget(*struck)) {
        return;
    }
    TargetHits& hits = Qk_Globals::targetHits;
    hits = {hits.count + 1, struck->GetComponent<Hit_Head>() != nullptr,
            struck->CompareTag(kCivillianTag)};
    auto* receiver = struck->GetComponent<game::HitReceiver>();
    const bool killed = receiver && receiver->OnHit(hit);
    if (killed && struck->CompareTag(kTerroristTag) && struck->GetComponent<Hit_Head>()) {
        game::RunFlags::HeadShot = kHeadShotMark;
    }
}

bool Qk_Bullet::IsTarget(const GameObject& struck) {
    return struck.CompareTag(kTerroristTag) || struck.CompareTag(kCivillianTag);
}

void Qk_Bullet::ProcessHit(const RaycastHit& hit, Vector3 direction, bool first) {
    (first ? firsthited : hited) = true;
    targetLocked.Reset(nullptr);
    GameObject* struck = hit.collider->gameObject();
    if (Rigidbody* body = hit.collider->attachedRigidbody()) {
        body->AddForce(direction * static_cast<float>(HitForce), ForceMode::Force);
    }

    GameObject* impact = nullptr;
    GameObject* trail = nullptr;
    Qk_BulletHiter* hiter = struck->GetComponent<Qk_BulletHiter>();
    if (hiter) {
        const Quaternion struckRotation = hit.transform->rotation();
        if (hiter->ParticleHit) {
            impact = Instantiate(*hiter->ParticleHit, hit.point, struckRotation);
        }
        if (hiter->ParticleFlow) {
            trail = Instantiate(*hiter->ParticleFlow, transform()->position(), struckRotation,
                                transform());
        }
        if (actionPreset && !firsthited) {
            actionPreset->TargetHited(this, hiter, hit.point);
        }
        hiter->OnHit(hit, this);
    }

    struck->SendMessageUpwards(DamageMethodName, static_cast<float>(Damage), false);
    gameObject()->SendMessageUpwards(DoHitMethodName, {}, false);

    if (impact) {
        impact->transform()->SetRotation(Quaternion::LookRotation(hit.normal));
        if (ParticleSticky) {
            impact->transform()->SetParent(hit.collider->transform());
        }
        Destroy(impact, hiter->ParticleLifeTime);
    }
    if (trail) {
        Destroy(trail, hiter->ParticleParticleFlowLifeTime);
    }

    ++hitcount;
    if (!DestroyWhenHit && hitcount < HitCountMax) {
        destroyed = destroyed || Stops(*struck);
    } else {
        destroyed = true;
    }
}

// A target part stops a bullet that passes through other things, as a stopping surface does.
bool Qk_Bullet::Stops(const GameObject& struck) const {
    const bool destroyer =
        std::find(DestroyerTag.begin(), DestroyerTag.end(), struck.tag()) != DestroyerTag.end();
    return destroyer || IsTarget(struck);
}

Qk_BulletHiter* Qk_Bullet::DetectableHiter(const RaycastHit& hit) const {
    if (!hit.collider) {
        return nullptr;
    }
    GameObject* found = hit.collider->gameObject();
    if (Ignored(found->tag()) || found == gameObject()) {
        return nullptr;
    }
    return found->GetComponent<Qk_BulletHiter>();
}

// The nearest part ahead is the one the bullet will strike: the hits come in no order, and the
// ground behind a target must not take the camera.
void Qk_Bullet::RunningDetection() {
    if (!actionPreset || firsthited || targetdetected) {
        return;
    }
    const Vector3 forward = transform()->forward();
    const RaycastHit* nearest = nullptr;
    Qk_BulletHiter* nearestHiter = nullptr;
    Physics::RaycastAll(transform()->position(), forward, detectionHits_, RunningRaylength);
    for (const RaycastHit& hit : detectionHits_) {
        Qk_BulletHiter* hiter = DetectableHiter(hit);
        if (hiter && (!nearest || hit.distance < nearest->distance)) {
            nearest = &hit;
            nearestHiter = hiter;
        }
    }
    if (nearest) {
        actionPreset->TargetDetected(this, nearestHiter, nearest->point);
        targetdetected = true;
        targetLocked.Reset(nullptr);
    }
}

void Qk_Bullet::FirstDetection() {
    const Vector3 forward = transform()->forward();
    Physics::RaycastAll(transform()->position(), forward, detectionHits_, DetectorLength);
    for (const RaycastHit& hit : detectionHits_) {
        Qk_BulletHiter* hiter = DetectableHiter(hit);
        if (hiter && actionPreset && !firsthited) {
            actionPreset->FirstDetected(this, hiter, hit.point);
        }
    }
}

// Steps the free flight (gravity and wind) about one metre at a time and locks onto the
// first part with a hit receiver the path crosses (the last one without a camera preset).
void Qk_Bullet::PredictTrajectory() {
    const float speed = initialVelocity.magnitude();
    if (speed <= 0) {
        return;
    }
    const Vector3 gravity = Physics::gravity();
    const int steps = static_cast<int>(DetectorLength);
    const float dt = 1 / speed;
    Vector3 position = initialPosition;
    Vector3 velocity = initialVelocity;
    for (int step = 1; step <= steps; ++step) {
        const Vector3 next = position + velocity * dt + 0.5f * gravity * dt * dt;
        velocity += gravity * dt + WindSpeed * dt;
        if (TestSegment(position, next)) {
            return;
        }
        position = next;
    }
}

bool Qk_Bullet::TestSegment(Vector3 from, Vector3 to) {
    for (const RaycastHit& hit : Physics::RaycastAll(from, to - from, kPredictionSegment)) {
        if (!hit.collider) {
            continue;
        }
        GameObject* part = hit.collider->gameObject();
        Qk_BulletHiter* hiter = part->GetComponent<Qk_BulletHiter>();
        if (!hiter) {
            continue;
        }
        targetLocked.Reset(part);
        targetLockedOffset = hit.point - part->transform()->position();
        if (actionPreset && !firsthited) {
            actionPreset->FirstDetected(this, hiter, hit.point);
            return true;
        }
    }
    return false;
}

void Qk_Bullet::Finish() {
    if (actionPreset) {
        actionPreset->OnBulletDestroy();
    }
    Destroy(gameObject(), DestroyDuration);
}
