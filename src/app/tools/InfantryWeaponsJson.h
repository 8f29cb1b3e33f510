#pragma once

// The soldier's four weapons as the training ground's generator writes them: the machine gun,
// knife, shotgun and grenade launcher under the weapon holder, each a model of built-in shapes
// with its first-person clips, sounds and muzzle effects; the bullet, grenade and explosion
// templates they clone; and the clips' files.

#include <string>
#include <vector>

#include "app/tools/SceneJson.h"

namespace infantryweapons {

using scenejson::Array;
using scenejson::json;
using scenejson::Object;
using scenejson::Vec;

// Object names under the holder; pick-up items of a weapon carry the same name.
inline constexpr const char* kMachineGun = "MachineGun";
inline constexpr const char* kKnife = "Knife";
inline constexpr const char* kShotgun = "Shotgun";
inline constexpr const char* kGrenadeLauncher = "GrenadeLauncher";
inline constexpr const char* kScopedRifle = "ScopedRifle";
// Template names in the scene's "templates" list.
inline constexpr const char* kBulletTemplate = "SoldierBullet";
inline constexpr const char* kGrenadeTemplate = "SoldierGrenade";
inline constexpr const char* kExplosionTemplate = "GrenadeExplosion";

namespace detail {

// A drawn part of a model: a built-in shape scaled to `size` units, no shadow from the view.
inline json Part(const std::string& name, Vec position, const std::string& shape, Vec size,
                 json color, Vec rotation = {}) {
    json part = Object(name, position);
    part["scale"] = Array(size);
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
        part["rotation"] = Array(rotation);
    }
    part["components"] = json::array({json{
        {"type", "MeshRenderer"}, {"mesh", shape}, {"color", color}, {"castShadows", false}}});
    return part;
}

inline json Key(float time, Vec value) {
    return json{{"time", time}, {"value", Array(value)}};
}

// A clip moving the model (the clip player's own object) through poses of position and turn.
struct Pose {
    float time;    // s
    Vec position;  // units from the rest place
    Vec rotation;  // degrees
};

inline json ModelClip(const std::string& name, float length, const std::string& wrap,
                      const std::vector<Pose>& poses) {
    json positions = json::array();
    json rotations = json::array();
    for (const Pose& pose : poses) {
        positions.push_back(Key(pose.time, pose.position));
        rotations.push_back(Key(pose.time, pose.rotation));
    }
    return json{
        {"name", name},
        {"length", length},
        {"wrapMode", wrap},
        {"curves",
         json::array({json{{"path", ""}, {"position", positions}, {"rotation", rotations}}})}};
}

inline std::string ClipPath(const std::string& name) {
    return "animations/" + name + ".json";
}

const json kMetal = scenejson::Rgba(0.16f, 0.17f, 0.18f);
const json kDarkMetal = scenejson::Rgba(0.08f, 0.08f, 0.09f);
const json kPolymer = scenejson::Rgba(0.22f, 0.24f, 0.2f);
const json kWood = scenejson::Rgba(0.42f, 0.27f, 0.14f);
const json kBlade = scenejson::Rgba(0.75f, 0.77f, 0.8f);
const json kFlash = scenejson::Rgba(1, 0.78f, 0.3f);

// A gun at the hip sits a little lower and farther out than the holder, clear of the view.
constexpr Vec kHipPlace{0.02f, -0.03f, 0.12f};

// Round parts stand along y; a barrel lies along z.
constexpr Vec kAlongZ{90, 0, 0};

// The model object: the clip player with the first-person clips and the weapon animation that
// plays them, over the parts. `shoot` names the fire clip.
inline json Model(json parts, const std::string& shoot = "WeaponFire") {
    json clips = json::array();
    for (const char* name :
         {"WeaponIdle", "WeaponReload", "WeaponTakeIn", "WeaponTakeOut", shoot.c_str()}) {
        clips.push_back(ClipPath(name));
    }
    json model = Object("Model");
    model["components"] = json::array(
        {json{{"type", "Animation"}, {"clip", ClipPath("WeaponIdle")}, {"clips", clips}},
         json{{"type", "WeaponAnimation"},
              {"Idle", "WeaponIdle"},
              {"Reload", "WeaponReload"},
              {"Shoot", shoot},
              {"TakeIn", "WeaponTakeIn"},
              {"TakeOut", "WeaponTakeOut"}}});
    model["children"] = std::move(parts);
    return model;
}

// The muzzle (the weapon's fire point) `length` ahead, with a small flash shown for a moment per
// shot; its light reaches only the gun and the ground just ahead.
inline json Muzzle(float length, float height) {
    json flash = Part("MuzzleFlash", {}, "sphere", {0.035f, 0.035f, 0.05f}, kFlash);
    flash["active"] = false;
    json muzzle = Object("Muzzle", {0, height, length});
    muzzle["children"] = json::array({flash});
    return muzzle;
}

inline json MuzzleLight(float length, float height) {
    json light = Object("MuzzleLight", {0, height, length});
    light["components"] = json::array({json{{"type", "Light"},
                                            {"enabled", false},
                                            {"lightType", "Point"},
                                            {"color", scenejson::Rgba(1, 0.75f, 0.4f)},
                                            {"intensity", 1.5f},
                                            {"range", 2.5f}}});
    return light;
}

inline json Audio(float pitch) {
    return json{
        {"type", "AudioSource"}, {"playOnAwake", false}, {"spatialBlend", 0}, {"pitch", pitch}};
}

// What every weapon shares: its name, the hip and aim poses, the look lag and the sounds of
// taking a shot with nothing to fire. `holder` is the holder's path in the scene.
inline json Script(const std::string& holder, const std::string& name, const char* kind) {
    const std::string self = holder + "/" + name;
    return json{{"type", "WeaponScript"},
                {"GunType", kind},
                {"weaponName", name},
                {"firePoint", self + "/Muzzle"},
                {"Aim",
                 {{"aimPosition", Array({-0.25f, 0.13f, -0.08f})},
                  {"smoothTime", 0.12f},
                  {"toFov", 45},
                  {"aimBobbingAmount", 0.01f}}},
                {"RotRealism", {{"RotationAmplitude", 2}, {"smooth", 7}}},
                {"SmoothMovement", {{"maxAmount", 0.02f}, {"Smooth", 3}}},
                {"CameraRecoil", {{"recoilPower", 0.3f}, {"shakeAmount", 1.2f}, {"smooth", 14}}},
                {"emptySound", "sounds/click"}};
}

// The zoom slider the weapon aims with; a scope picture and the model hidden behind it when
// `scoped`.
inline json Scope(const std::string& holder, const std::string& name, bool scoped) {
    json scope{{"type", "SniperScope"}};
    if (scoped) {
        scope["scopeTexture"] = "textures/scope";
        scope["objectsToDeactivate"] = json::array({holder + "/" + name + "/Model"});
    }
    return scope;
}

}  // namespace detail

// The automatic rifle: thirty-round clips, a scope on the slider, a light kick.
inline json MachineGunObject(const std::string& holder) {
    using namespace detail;
    json parts = json::array({
        Part("Stock", {0, -0.02f, -0.22f}, "box", {0.05f, 0.09f, 0.2f}, kPolymer),
        Part("Receiver", {0, 0.01f, 0.05f}, "box", {0.06f, 0.08f, 0.34f}, kMetal),
        Part("Grip", {0, -0.07f, -0.05f}, "box", {0.04f, 0.1f, 0.05f}, kPolymer, {-15, 0, 0}),
        Part("Magazine", {0, -0.09f, 0.08f}, "box", {0.04f, 0.13f, 0.07f}, kDarkMetal, {10, 0, 0}),
        Part("Handguard", {0, 0.01f, 0.3f}, "box", {0.055f, 0.06f, 0.18f}, kPolymer),
        Part("Barrel", {0, 0.02f, 0.47f}, "cylinder", {0.022f, 0.1f, 0.022f}, kDarkMetal, kAlongZ),
        Part("Rail", {0, 0.06f, 0.05f}, "box", {0.025f, 0.02f, 0.16f}, kDarkMetal),
    });
    json gun = Object(kMachineGun, kHipPlace);
    json script = Script(holder, kMachineGun, "MACHINE_GUN");
    const std::string self = holder + "/" + kMachineGun;
    script.update(json{{"Recoil", true},
                       {"singleFire", false},
                       {"machineGun",
                        {{"bullet", {{"template", kBulletTemplate}}},
                         {"muzzleFlash", self + "/Muzzle/MuzzleFlash"},
                         {"fireSound", "sounds/rifle_shot"},
                         {"reloadSound", "sounds/reload_start"},
                         {"pointLight", self + "/MuzzleLight"},
                         {"fireRate", 0.09f},
                         {"bulletsPerClip", 30},
                         {"clips", 90},
                         {"reloadTime", 1.5f},
                         {"NoAimErrorAngle", 2.5f},
                         {"AimErrorAngle", 0}}}});
    gun["components"] = json::array({Audio(1.35f), Scope(holder, kMachineGun, true), script});
    gun["children"] = json::array({Model(parts), Muzzle(0.58f, 0.02f), MuzzleLight(0.6f, 0.02f)});
    return gun;
}

// The knife: a swing at what is within reach in front of the camera, no aiming.
inline json KnifeObject(const std::string& holder) {
    using namespace detail;
    json parts = json::array({
        Part("Handle", {0, 0, 0}, "box", {0.03f, 0.035f, 0.12f}, kDarkMetal),
        Part("Guard", {0, 0, 0.065f}, "box", {0.07f, 0.02f, 0.01f}, kMetal),
        Part("Blade", {0, 0.005f, 0.16f}, "box", {0.008f, 0.03f, 0.18f}, kBlade),
    });
    json knife = Object(kKnife, {0.05f, 0.02f, 0});
    knife["active"] = false;
    json script = Script(holder, kKnife, "KNIFE");
    script.update(json{{"singleFire", true},
                       {"knife",
                        {{"fireSound", "sounds/bullet_whizz"},
                         {"fireRate", 0.5f},
                         {"delayTime", 0.15f},
                         {"damage", 50}}}});
    knife["components"] = json::array({Audio(1.6f), script});
    knife["children"] = json::array({Model(parts, "KnifeSlash"), Object("Muzzle", {0, 0, 0.25f})});
    return knife;
}

// The pump shotgun: eight pellets a shot, each a bullet of its own.
inline json ShotgunObject(const std::string& holder) {
    using namespace detail;
    json parts = json::array({
        Part("Stock", {0, -0.03f, -0.22f}, "box", {0.05f, 0.1f, 0.22f}, kWood),
        Part("Receiver", {0, 0.01f, 0.02f}, "box", {0.06f, 0.08f, 0.26f}, kMetal),
        Part("Pump", {0, -0.02f, 0.3f}, "box", {0.06f, 0.05f, 0.16f}, kWood),
        Part("Barrel", {0, 0.03f, 0.4f}, "cylinder", {0.03f, 0.2f, 0.03f}, kDarkMetal, kAlongZ),
        Part("Tube", {0, -0.01f, 0.38f}, "cylinder", {0.025f, 0.17f, 0.025f}, kMetal, kAlongZ),
    });
    json smoke = Part("Smoke", {0, 0.03f, 0.66f}, "sphere", {0.12f, 0.12f, 0.2f},
                      scenejson::Rgba(0.7f, 0.7f, 0.7f, 0.6f));
    smoke["active"] = false;
    json gun = Object(kShotgun, kHipPlace);
    gun["active"] = false;
    json script = Script(holder, kShotgun, "SHOTGUN");
    const std::string self = holder + "/" + kShotgun;
    script.update(json{{"Recoil", true},
                       {"singleFire", true},
                       {"ShotGun",
                        {{"bullet", {{"template", kBulletTemplate}}},
                         {"fractions", 8},
                         {"errorAngle", 4},
                         {"fireRate", 0.9f},
                         {"reloadTime", 2},
                         {"fireSound", "sounds/rifle_shot"},
                         {"reloadSound", "sounds/reload_start"},
                         {"bulletsPerClip", 8},
                         {"clips", 24},
                         {"smoke", self + "/Smoke"}}}});
    gun["components"] = json::array({Audio(0.75f), Scope(holder, kShotgun, false), script});
    gun["children"] = json::array({Model(parts), Muzzle(0.62f, 0.03f), smoke});
    return gun;
}

// The grenade launcher: one grenade at a time along the barrel, a second's hold after each.
inline json GrenadeLauncherObject(const std::string& holder) {
    using namespace detail;
    json parts = json::array({
        Part("Stock", {0, -0.02f, -0.2f}, "box", {0.05f, 0.09f, 0.18f}, kPolymer),
        Part("Frame", {0, 0, 0.02f}, "box", {0.07f, 0.09f, 0.22f}, kMetal),
        Part("Drum", {0, -0.02f, 0.14f}, "cylinder", {0.12f, 0.06f, 0.12f}, kDarkMetal, kAlongZ),
        Part("Barrel", {0, 0.02f, 0.32f}, "cylinder", {0.06f, 0.14f, 0.06f}, kDarkMetal, kAlongZ),
    });
    json gun = Object(kGrenadeLauncher, kHipPlace);
    gun["active"] = false;
    json script = Script(holder, kGrenadeLauncher, "GRENADE_LAUNCHER");
    script.update(json{{"Recoil", true},
                       {"singleFire", true},
                       {"grenadeLauncher",
                        {{"projectile", {{"template", kGrenadeTemplate}}},
                         {"fireSound", "sounds/bolt_start"},
                         {"reloadSound", "sounds/reload_end"},
                         {"initialSpeed", 18},
                         {"shotDelay", 0},
                         {"waitBeforeReload", 0.5f},
                         {"reloadTime", 0.5f},
                         {"ammoCount", 6}}}});
    gun["components"] = json::array({Audio(0.6f), Scope(holder, kGrenadeLauncher, false), script});
    gun["children"] = json::array({Model(parts), Muzzle(0.48f, 0.02f)});
    return gun;
}

// The armory's scoped rifle: the generated rifle model, single heavy shots through a scope
// that hides the model, and a reload of three parts (open, a round at a time, close).
// `parent` is the path of the object it is placed under.
inline json ScopedRifleObject(const std::string& parent) {
    using namespace detail;
    const std::string self = parent + "/" + kScopedRifle;
    json clips = json::array();
    for (const char* name : {"RifleIdle", "RifleReload_1_3", "RifleReload_2_3", "RifleReload_3_3",
                             "WeaponFire", "WeaponTakeIn", "WeaponTakeOut"}) {
        clips.push_back(ClipPath(name));
    }
    json rifleModel = Object("Rifle");
    rifleModel["components"] =
        json::array({json{{"type", "GeneratedModel"},
                          {"model", "Rifle"},
                          {"primaryColor", scenejson::Rgba(0.14f, 0.15f, 0.16f)},
                          {"secondaryColor", scenejson::Rgba(0.3f, 0.26f, 0.18f)}}});
    json model = Object("Model", {0, 0, -0.1f});
    model["components"] =
        json::array({json{{"type", "Animation"}, {"clip", ClipPath("RifleIdle")}, {"clips", clips}},
                     json{{"type", "SniperAnimation"},
                          {"Idle", "RifleIdle"},
                          {"ReloadBegin", "RifleReload_1_3"},
                          {"ReloadMiddle", "RifleReload_2_3"},
                          {"ReloadEnd", "RifleReload_3_3"},
                          {"Shoot", "WeaponFire"},
                          {"TakeIn", "WeaponTakeIn"},
                          {"TakeOut", "WeaponTakeOut"},
                          {"ReloadMiddleRepeat", 5}}});
    model["children"] = json::array({rifleModel});
    json rifle = Object(kScopedRifle);
    rifle["active"] = false;
    json script = Script(parent, kScopedRifle, "MACHINE_GUN");
    script.update(json{{"Recoil", true},
                       {"singleFire", true},
                       {"CameraRecoil", {{"recoilPower", 2}, {"shakeAmount", 2}, {"smooth", 10}}},
                       {"machineGun",
                        {{"bullet", {{"template", kBulletTemplate}}},
                         {"muzzleFlash", self + "/Muzzle/MuzzleFlash"},
                         {"fireSound", "sounds/rifle_shot"},
                         {"reloadSound", "sounds/bolt_start"},
                         {"fireRate", 1.1f},
                         {"bulletsPerClip", 5},
                         {"clips", 25},
                         {"reloadTime", 2.5f},
                         {"NoAimErrorAngle", 4},
                         {"AimErrorAngle", 0}}}});
    rifle["components"] = json::array({Audio(0.9f), Scope(parent, kScopedRifle, true), script});
    rifle["children"] = json::array({model, Muzzle(1.0f, 0.035f)});
    return rifle;
}

// The weapon holder's children: the machine gun switched on (the first carried), the others
// off until the weapon manager takes them in.
inline json WeaponHolderChildren(const std::string& holder) {
    return json::array({MachineGunObject(holder), KnifeObject(holder), ShotgunObject(holder),
                        GrenadeLauncherObject(holder)});
}

// The bullet every gun clones: a short tracer.
inline json BulletTemplate() {
    json bullet = Object(kBulletTemplate);
    bullet["components"] = json::array({json{
        {"type", "Bullet"}, {"speed", 300}, {"life", 3}, {"damage", 20}, {"impactForce", 10}}});
    bullet["children"] = json::array(
        {detail::Part("Tracer", {}, "sphere", {0.015f, 0.015f, 0.35f}, detail::kFlash)});
    return bullet;
}

// The launcher's grenade: a small heavy ball that explodes on its first contact.
inline json GrenadeTemplate() {
    json grenade = Object(kGrenadeTemplate);
    grenade["components"] = json::array({json{{"type", "SphereCollider"}, {"radius", 0.06f}},
                                         json{{"type", "Rigidbody"}, {"mass", 0.5f}},
                                         json{{"type", "Projectile"},
                                              {"explosion", {{"template", kExplosionTemplate}}},
                                              {"destroyDelay", 0},
                                              {"timeOut", 3}}});
    grenade["children"] = json::array({detail::Part("Shell", {}, "sphere", {0.12f, 0.12f, 0.16f},
                                                    scenejson::Rgba(0.25f, 0.3f, 0.18f))});
    return grenade;
}

// What a grenade leaves: the blast that damages and pushes within 5 units, a fireball, a flash
// and a deep bang.
inline json ExplosionTemplate() {
    json blast = Object(kExplosionTemplate);
    blast["components"] = json::array({json{{"type", "ExplosionDamage"},
                                            {"explosionRadius", 5},
                                            {"explosionPower", 500},
                                            {"explosionDamage", 100},
                                            {"explosionTimeout", 1.5f}},
                                       json{{"type", "AudioSource"},
                                            {"clip", "sounds/rifle_shot"},
                                            {"pitch", 0.4f},
                                            {"spatialBlend", 1},
                                            {"minDistance", 5}},
                                       json{{"type", "Light"},
                                            {"lightType", "Point"},
                                            {"color", scenejson::Rgba(1, 0.6f, 0.25f)},
                                            {"intensity", 6},
                                            {"range", 14}}});
    blast["children"] =
        json::array({detail::Part("Fireball", {}, "sphere", {2.6f, 2.2f, 2.6f},
                                  scenejson::Rgba(1, 0.55f, 0.15f)),
                     detail::Part("Smoke", {0, 1.7f, 0}, "sphere", {1.8f, 1.2f, 1.8f},
                                  scenejson::Rgba(0.3f, 0.3f, 0.3f))});
    return blast;
}

inline json WeaponTemplates() {
    return json::array({BulletTemplate(), GrenadeTemplate(), ExplosionTemplate()});
}

// The first-person clips of every weapon model: idle, fire, reload, take in and out, and the
// knife's slash. Each is written to assets/animations/<name>.json.
inline std::vector<json> WeaponClips() {
    using detail::ModelClip;
    const Vec rest{};
    const Vec down{0, -0.3f, 0};
    const Vec tipped{40, 0, 0};
    return {
        ModelClip("WeaponIdle", 2, "Loop", {{0, rest, {}}, {1, {0, 0.004f, 0}, {}}, {2, rest, {}}}),
        ModelClip("WeaponFire", 0.12f, "Once",
                  {{0, rest, {}}, {0.03f, {0, 0.005f, -0.04f}, {-4, 0, 0}}, {0.12f, rest, {}}}),
        ModelClip("WeaponReload", 1, "Once",
                  {{0, rest, {}},
                   {0.3f, {0, -0.12f, 0}, {25, 0, -20}},
                   {0.7f, {0, -0.12f, 0}, {25, 0, -20}},
                   {1, rest, {}}}),
        ModelClip("WeaponTakeIn", 0.4f, "Once", {{0, down, tipped}, {0.4f, rest, {}}}),
        ModelClip("WeaponTakeOut", 0.4f, "Once", {{0, rest, {}}, {0.4f, down, tipped}}),
        ModelClip("RifleIdle", 2, "Loop", {{0, rest, {}}, {1, {0, 0.003f, 0}, {}}, {2, rest, {}}}),
        ModelClip("RifleReload_1_3", 0.5f, "Once",
                  {{0, rest, {}}, {0.5f, {0, -0.08f, 0}, {10, 0, -25}}}),
        ModelClip("RifleReload_2_3", 0.4f, "Once",
                  {{0, {0, -0.08f, 0}, {10, 0, -25}},
                   {0.2f, {0.02f, -0.1f, 0}, {14, 0, -28}},
                   {0.4f, {0, -0.08f, 0}, {10, 0, -25}}}),
        ModelClip("RifleReload_3_3", 0.5f, "Once",
                  {{0, {0, -0.08f, 0}, {10, 0, -25}}, {0.5f, rest, {}}}),
        ModelClip("KnifeSlash", 0.3f, "Once",
                  {{0, rest, {}},
                   {0.08f, {0.12f, 0.04f, -0.02f}, {0, 40, 20}},
                   {0.18f, {-0.15f, -0.02f, 0.08f}, {0, -50, -20}},
                   {0.3f, rest, {}}}),
    };
}

inline std::string WeaponClipPath(const json& clip) {
    return detail::ClipPath(clip["name"].get<std::string>());
}

}  // namespace infantryweapons
