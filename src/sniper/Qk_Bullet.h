#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"
#include "engine/physics/Contacts.h"
#include "game/MessageNames.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

class Qk_ActionPreset;
class Qk_BulletHiter;

// One hit candidate of a bullet ray.
struct casthit {
    int index = 0;       // position in the ray's hit list
    float distance = 0;  // m from the bullet's initialPosition to the hit point
    std::string name;    // the collider's name
};

// The sniper bullet: a rigid body that flies at its muzzle velocity, drifts with the wind,
// and finds what it hits by rays over the path flown since the previous physics step. Hits are
// taken nearest first (a "Terrorist" or "Civillian" part tells its target; push, impact
// effects, damage) up to the first that finishes the bullet: its first hit, or a stopping
// surface or target part; nothing behind that one hears of the shot. An optional camera preset
// hears of its flight.
class Qk_Bullet : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<Qk_Bullet>& operations);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Casts the first ray (from the firing point) or a running ray (over the last step's
    // path) and processes its hits; true when a hit was processed.
    bool RayShoot(bool first);

    // Sorts hit candidates nearest first.
    static bool CompareCastHit(const casthit& a, const casthit& b);

    // Designer fields
    bool ParticleSticky = false;  // impact effects are attached to the struck collider
    bool Homing = true;           // steer toward a locked target
    int Damage = 10;              // per hit
    std::string DamageMethodName = game::Messages::ApplyDamage;
    std::string DoHitMethodName = game::Messages::DoHit;
    float MuzzleVelocity = 790;   // m/s at start
    float LifeTime = 3;           // s until the bullet destroys itself
    float DestroyDuration = 2;    // s from being finished to removal
    int HitForce = 3000;          // N pushed into struck bodies; damage impulse
    int HitCountMax = 10;         // hits processed at most over the bullet's life
    bool DestroyWhenHit = true;   // finished at the first processed hit
    float RunningRaylength = 40;  // m, reach of the running target detection
    float FirstRaylength = 20;    // m, length of the first ray
    float DetectorLength = 2000;  // m of first detection; also the prediction steps
    std::vector<std::string> IgnoreTag{"Player"};    // never hit
    std::vector<std::string> DestroyerTag{"scene"};  // always finish the bullet
    engine::Vector3 WindSpeed;                       // m/s², from the environment at creation
    engine::Ref<engine::GameObject> lineRenderer;    // debug line template, optional
    float HitDistance = 0;                           // nothing reads it

    // Runtime state
    bool hited = false;                         // a running ray processed a hit
    bool firsthited = false;                    // the first ray processed a hit
    bool destroyed = false;                     // finished: no more rays
    engine::Ref<Qk_ActionPreset> actionPreset;  // camera preset, chosen at creation
    engine::Vector3 pointShoot;                 // firing point, for damage distance
    engine::Vector3 initialPosition;            // origin of the first ray; apex of the forward cone
    engine::Vector3 initialVelocity;            // m/s, forward at start × MuzzleVelocity
    engine::Vector3 initialDirection;
    std::vector<engine::Ref<engine::Collider>> hittedList;  // each collider is processed once
    engine::Ref<engine::GameObject> targetLocked;           // part the bullet homes on
    engine::Vector3 targetLockedOffset;  // hit point relative to targetLocked's position
    engine::Ref<engine::Rigidbody> rigidBodyComp;
    float runningmMagnitude = 0;  // m flown since the last physics step; 0.2 when none
    engine::Vector3 latestPosition;
    int hitcount = 0;
    bool targetdetected = false;

private:
    // Each step's rays fill these, so a bullet in flight allocates nothing.
    std::vector<engine::RaycastHit> rayHits_;        // the hit ray's
    std::vector<engine::RaycastHit> detectionHits_;  // the look-ahead for the camera presets

    struct HitRay {
        engine::Vector3 origin;
        engine::Vector3 direction;
        float length = 0;
    };
    HitRay MakeRay(bool first) const;
    void DrawDebugLine(const HitRay& ray);
    std::vector<casthit> CollectCandidates(const std::vector<engine::RaycastHit>& hits);
    bool InForwardCone(engine::Vector3 point) const;
    bool Ignored(const std::string& tag) const;
    static void TellTargets(const engine::RaycastHit& hit);
    static bool IsTarget(const engine::GameObject& struck);
    bool Stops(const engine::GameObject& struck) const;
    void ProcessHit(const engine::RaycastHit& hit, engine::Vector3 direction, bool first);
    Qk_BulletHiter* DetectableHiter(const engine::RaycastHit& hit) const;
    void RunningDetection();
    void FirstDetection();
    void PredictTrajectory();
    bool TestSegment(engine::Vector3 from, engine::Vector3 to);
    void Finish();
};
