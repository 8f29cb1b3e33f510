// Writes the gameplay scene (assets/scenes/GamePlay.json), the templates it instances
// (assets/templates/) and the clips they play (assets/animations/).
// Usage: longshot_make_scenes ASSETS_FOLDER

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

constexpr int kSlots = 15;
constexpr int kIgnoreRaycastLayer = 2;

struct Vec {
    float x = 0, y = 0, z = 0;
};

json Array(Vec v) {
    return json::array({v.x, v.y, v.z});
}

json Object(const std::string& name, Vec position = {}) {
    json object{{"name", name}};
    if (position.x != 0 || position.y != 0 || position.z != 0) {
        object["position"] = Array(position);
    }
    return object;
}

json Mesh(const std::string& shape, Vec color, bool shadows = true) {
    json mesh{{"type", "MeshRenderer"}, {"mesh", shape}, {"color", Array(color)}};
    if (!shadows) {
        mesh["castShadows"] = false;
    }
    return mesh;
}

// A solid piece of the level: bullets stop on it and leave their mark.
json Solid(const std::string& name, Vec position, Vec size, Vec color) {
    json solid = Object(name, position);
    solid["tag"] = "scene";
    solid["scale"] = Array(size);
    solid["components"] = json::array(
        {Mesh("box", color), json{{"type", "BoxCollider"}}, json{{"type", "Hit_Normal"}}});
    return solid;
}

// ---- clips -------------------------------------------------------------------------------

json Key(float time, Vec value) {
    return json{{"time", time}, {"value", Array(value)}};
}

json Curve(const std::string& path, json position, json rotation) {
    json curve{{"path", path}};
    if (!position.empty()) {
        curve["position"] = std::move(position);
    }
    if (!rotation.empty()) {
        curve["rotation"] = std::move(rotation);
    }
    return curve;
}

json Clip(const std::string& name, float length, const std::string& wrap, json curves) {
    return json{{"name", name}, {"length", length}, {"wrapMode", wrap}, {"curves", curves}};
}

// Rifle clips move the rifle's model below the rifle object: the recoil, the bolt pulled back
// and pushed home, the magazine out and in.
std::vector<json> RifleClips() {
    return {
        Clip("Idle", 2, "Loop",
             json::array(
                 {Curve("Model", json::array({Key(0, {}), Key(1, {0, 0.004f, 0}), Key(2, {})}),
                        json::array())})),
        Clip("Shoot", 0.3f, "Once",
             json::array({Curve(
                 "Model", json::array({Key(0, {}), Key(0.05f, {0, 0.01f, -0.08f}), Key(0.3f, {})}),
                 json::array({Key(0, {}), Key(0.05f, {-6, 0, 0}), Key(0.3f, {})}))})),
        Clip("Bolt", 1, "Once",
             json::array({Curve("Model/Bolt",
                                json::array({Key(0, {}), Key(0.3f, {0, 0, -0.12f}),
                                             Key(0.6f, {0, 0, -0.12f}), Key(0.9f, {})}),
                                json::array()),
                          Curve("Model", json::array(),
                                json::array({Key(0, {}), Key(0.3f, {0, 0, 12}), Key(0.9f, {})}))})),
        Clip("Reload", 2, "Once",
             json::array({Curve("Model/Magazine",
                                json::array({Key(0, {}), Key(0.6f, {0, -0.3f, 0}),
                                             Key(1.4f, {0, -0.3f, 0}), Key(2, {})}),
                                json::array()),
                          Curve("Model", json::array(),
                                json::array({Key(0, {}), Key(0.4f, {10, 0, 20}),
                                             Key(1.6f, {10, 0, 20}), Key(2, {})}))})),
    };
}

// Character clips swing the limbs of the characters' bodies and lay them down. The damage
// manager's "Death" lives in TerroristDeath.json: a file "Death.json" beside "death.json" would
// be the same file on a case-blind disk.
std::vector<json> CharacterClips() {
    auto swing = [](const std::string& limb, float sign) {
        return Curve(limb, json::array(),
                     json::array({Key(0, {25 * sign, 0, 0}), Key(0.5f, {-25 * sign, 0, 0}),
                                  Key(1, {25 * sign, 0, 0})}));
    };
    auto fall = [](const std::string& name) {
        return Clip(name, 1, "ClampForever",
                    json::array({Curve(
                        "", json::array(),
                        json::array({Key(0, {}), Key(0.8f, {-90, 0, 0}), Key(1, {-90, 0, 0})}))}));
    };
    return {
        Clip("Walk", 1, "Loop",
             json::array({swing("LeftLeg", 1), swing("RightLeg", -1), swing("LeftArm", -1),
                          swing("RightArm", 1)})),
        fall("death"),    // the terrorist's fall when struck
        fall("Death"),    // the damage manager's death step on the same terrorist
        fall("death01"),  // the civilian's fall
    };
}

// ---- templates ---------------------------------------------------------------------------

json Rifle(const std::string& name, bool boltAction) {
    json rifle = Object(name, {0.2f, -0.24f, 0.35f});
    rifle["tag"] = "Gun";
    json gun{{"type", "Gun"},
             {"Bullets", {{"template", "Bullet"}}},
             {"LifeTimeBullet", 5},
             {"Shell", {{"template", "Shell"}}},
             {"ShellSpawn", name + "/ShellSpawn"},
             {"MuzzlePoint", name + "/MuzzlePoint"},
             {"MuzzleFX", {{"template", "MuzzleFlash"}}},
             {"HideGunWhileZooming", true},
             // Made by code at start (src/app/content) and named by path.
             {"CrosshairImg", "textures/crosshair"},
             {"CrosshairZoom", "textures/scope"},
             {"SoundGunFire", "sounds/rifle_shot"},
             {"SoundBoltStart", "sounds/bolt_start"},
             {"SoundBoltEnd", "sounds/bolt_end"},
             {"SoundReloadStart", "sounds/reload_start"},
             {"SoundReloadEnd", "sounds/reload_end"}};
    if (boltAction) {
        // Heavy single shots: a long bolt cycle, a hard kick, five cartridges.
        gun.update(json{{"FireRate", 1.2f},
                        {"KickPower", 12},
                        {"ZoomFOVLists", {40, 30, 20, 15, 10}},
                        {"CooldownTime", 0.8f},
                        {"BoltTime", 0.35f},
                        {"MouseSensitive", 1},
                        {"SemiAuto", false},
                        {"Clip", 5},
                        {"ClipSize", 5},
                        {"AmmoPack", 30},
                        {"AmmoPackMax", 30},
                        {"MouseSensitiveZoom", 0.4f},
                        {"SniperZoomList", {40, 34, 28, 23, 19, 15, 12, 9, 7, 5}}});
    } else {
        // Quick semi-automatic shots: light kick, ten cartridges, a shorter scope.
        gun.update(json{{"FireRate", 0.35f},
                        {"KickPower", 5},
                        {"ZoomFOVLists", {45, 35, 25, 20, 15}},
                        {"CooldownTime", 0.3f},
                        {"MouseSensitive", 1.2f},
                        {"SemiAuto", true},
                        {"Clip", 10},
                        {"ClipSize", 10},
                        {"AmmoPack", 60},
                        {"AmmoPackMax", 60},
                        {"MouseSensitiveZoom", 0.5f},
                        {"SniperZoomList", {45, 40, 35, 30, 26, 22, 18, 15, 12, 10}}});
    }
    json clips = json::array();
    for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"}) {
        clips.push_back(std::string("animations/") + clip + ".json");
    }
    rifle["components"] = json::array(
        {json{{"type", "AudioSource"}, {"spatialBlend", 0}},
         json{{"type", "Animation"}, {"clip", "animations/Idle.json"}, {"clips", clips}}, gun});
    json model = Object("Model");
    model["components"] = json::array({json{
        {"type", "GeneratedModel"},
        {"model", "Rifle"},
        {"primaryColor", boltAction ? Array({0.16f, 0.17f, 0.16f}) : Array({0.22f, 0.2f, 0.17f})},
        {"secondaryColor",
         boltAction ? Array({0.32f, 0.24f, 0.15f}) : Array({0.12f, 0.12f, 0.13f})}}});
    rifle["children"] = json::array({model, Object("ShellSpawn", {0.05f, 0.06f, 0.1f}),
                                     Object("MuzzlePoint", {0, 0.04f, 1.15f})});
    return rifle;
}

// A touch area of the touch driver: a corner or edge of the screen and its size in pixels.
json TouchArea(const std::string& position, float width, float height) {
    return json{{"Position", position},
                {"ButtonArea", {{"x", 0}, {"y", 0}, {"width", width}, {"height", height}}}};
}

json SniperPost() {
    json post = Object("SniperPost");
    post["tag"] = "Player";
    post["components"] =
        json::array({json{{"type", "CharacterController"}, {"height", 1.8f}, {"radius", 0.4f}},
                     json{{"type", "CharacterMotor"}},
                     json{{"type", "FPSController"},
                          {"FPSCamera", "SniperPost/View"},
                          {"GunView", "SniperPost/View/WeaponCamera"},
                          {"minimumX", -70},
                          {"maximumX", 70},
                          {"minimumY", -30},
                          {"maximumY", 30}},
                     json{{"type", "FPSInputController"}},
                     // The touch driver waits switched off until the game runs on a touch screen.
                     json{{"type", "FPSInputControllerMobile"},
                          {"enabled", false},
                          {"touchMove", TouchArea("BottomLeft", 260, 260)},
                          {"touchAim", TouchArea("TopRight", 640, 460)},
                          {"touchShoot", TouchArea("BottomRight", 180, 180)},
                          {"touchZoom", TouchArea("MiddleRight", 140, 140)},
                          {"touchJump", TouchArea("TopLeft", 120, 120)},
                          {"TouchSensMult", 0.1f}},
                     json{{"type", "GunHanddle"},
                          {"FPScamera", "SniperPost/View"},
                          {"Guns", {"SniperPost/View/Barret", "SniperPost/View/Blast"}}}});
    json view = Object("View", {0, 0.7f, 0});
    view["components"] =
        json::array({json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 1000}},
                     json{{"type", "AudioListener"}}});
    json weapon = Object("WeaponCamera");
    weapon["components"] = json::array({json{{"type", "Camera"},
                                             {"fieldOfView", 60},
                                             {"nearClipPlane", 0.05f},
                                             {"depth", 1},
                                             {"clearFlags", "Depth"}}});
    json barret{{"instance", "Barret"}, {"name", "Barret"}};
    json blast{{"instance", "Blast"}, {"name", "Blast"}, {"active", false}};  // until chosen
    view["children"] = json::array({weapon, barret, blast});
    post["children"] = json::array({view});
    return post;
}

json Bullet() {
    json bullet = Object("Bullet");
    bullet["components"] =
        json::array({json{{"type", "Rigidbody"}, {"mass", 0.01f}, {"useGravity", false}},
                     json{{"type", "Qk_Bullet"}, {"MuzzleVelocity", 790}, {"LifeTime", 3}}});
    json tracer = Object("Tracer");
    tracer["scale"] = Array({0.03f, 0.03f, 0.3f});
    tracer["components"] = json::array({Mesh("box", {1, 0.85f, 0.4f}, false)});
    bullet["children"] = json::array({tracer});
    return bullet;
}

json Shell() {
    json shell = Object("Shell");
    shell["scale"] = Array({0.015f, 0.015f, 0.06f});
    shell["components"] =
        json::array({Mesh("box", {0.8f, 0.65f, 0.25f}, false), json{{"type", "BoxCollider"}},
                     json{{"type", "Rigidbody"}, {"mass", 0.01f}}});
    return shell;
}

json Effect(const std::string& name, float size, Vec color) {
    json effect = Object(name);
    effect["scale"] = Array({size, size, size});
    effect["components"] = json::array({Mesh("sphere", color, false)});
    return effect;
}

// A body made of hittable parts: a head sphere and a body capsule with their looks, the arms
// and legs only for looks.
json Limb(const std::string& name, Vec position, Vec color) {
    json limb = Object(name, position);
    json shape = Object("Shape", {0, -0.35f, 0});
    shape["scale"] = Array({0.14f, 0.7f, 0.14f});
    shape["components"] = json::array({Mesh("box", color)});
    limb["children"] = json::array({shape});
    return limb;
}

json Limbs(Vec shirt, Vec trousers) {
    return json::array({Limb("LeftArm", {-0.3f, 1.45f, 0}, shirt),
                        Limb("RightArm", {0.3f, 1.45f, 0}, shirt),
                        Limb("LeftLeg", {-0.12f, 0.8f, 0}, trousers),
                        Limb("RightLeg", {0.12f, 0.8f, 0}, trousers)});
}

// A part of a terrorist that bullets strike; its look is a scaled child so the collider keeps
// its own size.
json TerroristPart(const std::string& name, const std::string& receiver, Vec position,
                   json collider, const std::string& shape, Vec size, Vec color) {
    json part = Object(name, position);
    part["tag"] = "Terrorist";
    part["components"] =
        json::array({std::move(collider), json{{"type", "TerroristHit"}, {"anim", "Terrorist"}},
                     json{{"type", receiver}, {"RootObject", "Terrorist"}}});
    json look = Object("Look");
    look["scale"] = Array(size);
    look["components"] = json::array({Mesh(shape, color)});
    part["children"] = json::array({look});
    return part;
}

// The root walks (its path mover comes with each level), carries the goal-zone trigger on the
// layer bullets pass through, and dies through its damage manager and its "death" clip.
json Terrorist() {
    json terrorist = Object("Terrorist");
    terrorist["layer"] = kIgnoreRaycastLayer;
    terrorist["components"] = json::array(
        {json{{"type", "CapsuleCollider"},
              {"center", Array({0, 0.9f, 0})},
              {"radius", 0.3f},
              {"height", 1.8f}},
         json{{"type", "Terrorist"}},
         json{
             {"type", "Animation"},
             {"clips",
              {"animations/Walk.json", "animations/death.json", "animations/TerroristDeath.json"}}},
         json{{"type", "DamageManager"}, {"hp", 10}, {"Score", 10}}});
    json children = Limbs({0.25f, 0.27f, 0.2f}, {0.18f, 0.17f, 0.15f});
    children.push_back(TerroristPart("Head", "Hit_Head", {0, 1.62f, 0},
                                     json{{"type", "SphereCollider"}, {"radius", 0.13f}}, "sphere",
                                     {0.26f, 0.26f, 0.26f}, {0.2f, 0.19f, 0.18f}));
    children.push_back(
        TerroristPart("Body", "Hit_Body", {0, 1.1f, 0},
                      json{{"type", "BoxCollider"}, {"size", Array({0.46f, 0.7f, 0.26f})}}, "box",
                      {0.46f, 0.7f, 0.26f}, {0.3f, 0.32f, 0.22f}));
    terrorist["children"] = children;
    return terrorist;
}

json Civilian() {
    json civilian = Object("Civilian");
    civilian["tag"] = "Civillian";
    civilian["components"] =
        json::array({json{{"type", "CapsuleCollider"},
                          {"center", Array({0, 0.9f, 0})},
                          {"radius", 0.35f},
                          {"height", 1.8f}},
                     json{{"type", "Animation"},
                          {"clips", {"animations/Walk.json", "animations/death01.json"}}},
                     json{{"type", "CivillianHit"}, {"blood", {{"template", "Blood"}}}}});
    json children = Limbs({0.35f, 0.5f, 0.75f}, {0.3f, 0.28f, 0.35f});
    json head = Object("Head", {0, 1.62f, 0});
    head["scale"] = Array({0.26f, 0.26f, 0.26f});
    head["components"] = json::array({Mesh("sphere", {0.86f, 0.67f, 0.52f})});
    json body = Object("Body", {0, 1.1f, 0});
    body["scale"] = Array({0.46f, 0.7f, 0.26f});
    body["components"] = json::array({Mesh("box", {0.35f, 0.5f, 0.75f})});
    children.push_back(head);
    children.push_back(body);
    civilian["children"] = children;
    return civilian;
}

// ---- the level slots ---------------------------------------------------------------------

struct Walker {
    std::vector<Vec> path;  // world points; the first is where it stands at the start
    float speed = 1;        // m/s
};

struct LevelPlan {
    Walker terrorist;
    Vec goal;  // centre of the goal zone at the end of the terrorist's path
    std::vector<Walker> civilians;
    std::vector<json> cover;
    Vec wind;  // m/s²
    std::string objective;
};

// Level n (slot n - 1): the terrorist stands farther off, walks faster and shorter to its
// goal, cover grows along its path, civilians cross the line of fire and the wind rises.
LevelPlan Plan(int slot) {
    const float t = slot / float(kSlots - 1);  // 0 for level 1 .. 1 for level 15
    const float distance = 40 + 110 * t;       // m from the post
    const float side = slot % 2 == 0 ? 1.0f : -1.0f;
    LevelPlan plan;
    const Vec start{-side * (4 + 6 * t), 0, distance};
    const float pathLength = 30 - 12 * t;  // m to the goal
    const Vec end{start.x + side * pathLength, 0, distance};
    plan.terrorist.path = {start, end};
    plan.terrorist.speed = slot == 0 ? 0.6f : 0.8f + 1.2f * t;  // level 15: 9 s to its goal
    plan.goal = {end.x, 1.5f, distance};                        // the path ends inside the zone
    if (slot >= 1) {
        const float civilianZ = slot >= 6 ? distance * 0.8f : distance + 6;
        plan.civilians.push_back(
            {{{end.x, 0, civilianZ}, {start.x, 0, civilianZ}}, 0.9f + 0.6f * t});
    }
    if (slot >= 9) {
        plan.civilians.push_back(
            {{{start.x - side * 3, 0, distance + 1}, {end.x, 0, distance + 1}}, 1.2f});
    }
    // Cover: walls standing between the post and part of the path, more of it each level.
    const int walls = slot < 2 ? 0 : 1 + slot / 4;
    for (int i = 0; i < walls; ++i) {
        const float along = start.x + side * pathLength * (0.35f + 0.5f * i / float(walls + 1));
        plan.cover.push_back(Solid("Cover" + std::to_string(i), {along, 1.25f, distance - 4},
                                   {3, 2.5f, 0.4f}, {0.62f, 0.58f, 0.52f}));
    }
    plan.wind = {slot < 1 ? 0 : side * (0.5f + 6 * t), 0, 0};
    plan.objective = "Level " + std::to_string(slot + 1) +
                     ": kill the terrorist before he reaches " + "the marked door, " +
                     std::to_string(int(distance)) + " m out.";
    if (!plan.civilians.empty()) {
        plan.objective += " Do not hit civilians.";
    }
    if (plan.wind.x != 0) {
        plan.objective += " Wind " + std::to_string(int(std::abs(plan.wind.x) + 0.5f)) +
                          (plan.wind.x > 0 ? " to the right." : " to the left.");
    }
    return plan;
}

json Points(const std::vector<Vec>& path) {
    json points = json::array();
    for (Vec point : path) {
        points.push_back(Array(point));
    }
    return points;
}

json Mover(const Walker& walker, const std::string& mode) {
    return json{{"type", "PathMover"},
                {"waypoints", Points(walker.path)},
                {"speed", walker.speed},
                {"mode", mode}};
}

json Building(const std::string& name, Vec position, Vec size, Vec color) {
    return Solid(name, {position.x, size.y / 2, position.z}, size, color);
}

// The bullet-follow camera of a level: its own view and ears (both off until a shot takes
// the view), a spot light that shines while it does, and its five presets, one object each so
// the preset list can name them.
json ActionCamera(int slot) {
    const std::string path = "Level" + std::to_string(slot) + "/ActionCamera/";
    const std::vector<std::string> presets{"AP_BulletFollowPreset", "AP_FastHit",
                                           "AP_HitSlowPreset", "AP_SlowHitPreset", "AP_Slowmotion"};
    json camera = Object("ActionCamera", {0, 9.7f, -1});
    json list = json::array();
    json children = json::array();
    for (const std::string& preset : presets) {
        list.push_back(path + preset);
        json holder = Object(preset);
        holder["components"] = json::array({json{{"type", preset}}});
        children.push_back(holder);
    }
    json spot = Object("Spot");
    spot["components"] = json::array({json{{"type", "Light"},
                                           {"enabled", false},
                                           {"lightType", "Spot"},
                                           {"color", Array({1, 0.96f, 0.88f})},
                                           {"intensity", 1.5f},
                                           {"range", 40},
                                           {"spotAngle", 50}}});
    children.push_back(spot);
    camera["components"] = json::array(
        {json{{"type", "Camera"}, {"enabled", false}, {"fieldOfView", 60}, {"farClipPlane", 1000}},
         json{{"type", "AudioListener"}, {"enabled", false}},
         json{{"type", "Qk_ActionCamera"},
              {"ActionPresets", list},
              {"FOVTarget", 60},
              {"RandomIndex", true},
              // Glides after the bullet instead of jumping: it trails behind it, the target
              // in view, rather than swinging beside it once the bullet crawls.
              {"Damping", 0.15f},
              {"SpotLight", path + "Spot"},
              {"HaveAnotherTimeSytem", true}}});
    camera["children"] = children;
    return camera;
}

json Level(int slot) {
    const LevelPlan plan = Plan(slot);
    json level = Object("Level" + std::to_string(slot));
    level["active"] = false;
    level["components"] =
        json::array({json{{"type", "Qk_Environment"}, {"WindSpeed", Array(plan.wind)}},
                     json{{"type", "Qk_SniperManager"}}});
    json children = json::array();
    json terrorist{{"instance", "Terrorist"},
                   {"name", "Terrorist"},
                   {"position", Array(plan.terrorist.path.front())}};
    terrorist["components"] = json::array({Mover(plan.terrorist, "Once")});
    children.push_back(terrorist);
    json goal = Object("Goal", plan.goal);
    goal["tag"] = "Enter";
    goal["layer"] = kIgnoreRaycastLayer;
    goal["components"] = json::array(
        {json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Array({1, 3, 3})}}});
    children.push_back(goal);
    // The door the terrorist walks to, behind its goal zone.
    const float door = plan.goal.x + (plan.goal.x > 0 ? 4.0f : -4.0f);
    children.push_back(
        Building("Hideout", {door, 0, plan.goal.z}, {5, 4, 6}, {0.58f, 0.45f, 0.35f}));
    for (size_t i = 0; i < plan.civilians.size(); ++i) {
        json civilian{{"instance", "Civilian"},
                      {"name", "Civilian" + std::to_string(i)},
                      {"position", Array(plan.civilians[i].path.front())}};
        civilian["components"] = json::array({Mover(plan.civilians[i], "PingPong")});
        children.push_back(civilian);
    }
    for (const json& wall : plan.cover) {
        children.push_back(wall);
    }
    // Houses along the far side of the street, out of the line of fire.
    const float far = plan.goal.z + 14;
    for (int i = 0; i < 4; ++i) {
        const float height = 6 + 3 * ((slot + i) % 3);
        children.push_back(Building("House" + std::to_string(i), {-24 + 16.0f * i, 0, far},
                                    {10, height, 8}, {0.8f - 0.05f * i, 0.76f, 0.68f + 0.04f * i}));
    }
    children.push_back(ActionCamera(slot));
    level["children"] = children;
    return level;
}

// ---- panels ------------------------------------------------------------------------------

json Rect(Vec anchor, Vec position, Vec size) {
    return json{{"type", "RectTransform"},
                {"anchorMin", {anchor.x, anchor.y}},
                {"anchorMax", {anchor.x, anchor.y}},
                {"anchoredPosition", {position.x, position.y}},
                {"sizeDelta", {size.x, size.y}}};
}

json Stretch() {
    return json{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}};
}

json Label(const std::string& name, const std::string& text, Vec position, Vec size,
           int fontSize = 28) {
    json label = Object(name);
    label["components"] =
        json::array({Rect({0.5f, 0.5f}, position, size), json{{"type", "Text"},
                                                              {"color", {1, 1, 1, 1}},
                                                              {"text", text},
                                                              {"fontSize", fontSize},
                                                              {"alignment", "MiddleCenter"},
                                                              {"wordWrap", true}}});
    return label;
}

json Button(const std::string& name, const std::string& operation, Vec anchor, Vec position,
            Vec size = {220, 64}) {
    json button = Object(name);
    button["components"] =
        json::array({Rect(anchor, position, size),
                     json{{"type", "Image"}, {"color", {0.15f, 0.2f, 0.16f, 0.9f}}},
                     json{{"type", "Button"},
                          {"onClick",
                           {{{"target", "GameManager"},
                             {"component", "GameManager"},
                             {"operation", operation}}}}}});
    button["children"] =
        json::array({Label("Label", operation == "LetGo" ? "GO" : name, {0, 0}, size, 26)});
    button["children"][0]["components"][0] = Stretch();
    return button;
}

json Panel(const std::string& name, const std::string& title, bool open, json extras) {
    json panel = Object(name);
    panel["active"] = open;
    panel["components"] =
        json::array({Stretch(), json{{"type", "Image"}, {"color", {0, 0, 0, 0.6f}}}});
    json children = json::array({Label("Title", title, {0, 150}, {700, 70}, 44)});
    for (json& extra : extras) {
        children.push_back(std::move(extra));
    }
    panel["children"] = children;
    return panel;
}

json Canvas() {
    const Vec middle{0.5f, 0.5f};
    json canvas = Object("Canvas");
    canvas["components"] = json::array(
        {json{{"type", "Canvas"}, {"sortingOrder", 1}, {"referenceResolution", {1280, 720}}}});
    json pause = Panel("PausePanel", "PAUSED", false,
                       json::array({Button("Resume", "Resume", middle, {0, 40}),
                                    Button("Restart", "Restart", middle, {0, -40}),
                                    Button("Menu", "MainMenu", middle, {0, -120})}));
    json fail = Panel("FailPanel", "MISSION FAILED", false,
                      json::array({Button("Restart", "Restart", middle, {0, 0}),
                                   Button("Menu", "MainMenu", middle, {0, -80})}));
    json win = Panel("WinPanel", "MISSION COMPLETE", false,
                     json::array({Label("HeadShotLabel", "Head shot", {-120, 70}, {240, 40}),
                                  Label("HeadShot", "0", {120, 70}, {240, 40}),
                                  Label("ScoreLabel", "Score", {-120, 25}, {240, 40}),
                                  Label("Score", "0", {120, 25}, {240, 40}),
                                  Label("RewardLabel", "Reward", {-120, -20}, {240, 40}),
                                  Label("Reward", "0", {120, -20}, {240, 40}),
                                  Button("Next", "Nextlevel", middle, {0, -90}),
                                  Button("Restart", "Restart", middle, {-240, -90}),
                                  Button("Menu", "MainMenu", middle, {240, -90})}));
    json objective = Panel("ObjectivePanel", "OBJECTIVE", true,
                           json::array({Label("Text", "", {0, 30}, {760, 140}),
                                        Button("Go", "LetGo", middle, {0, -100})}));
    json pauseButton = Button("PauseButton", "Pause", {1, 1}, {-60, -40}, {90, 56});
    pauseButton["children"][0]["components"][1]["text"] = "II";
    json clock = Label("Clock", "", {0, 0}, {200, 50}, 34);
    clock["components"][0] = Rect({0.5f, 1}, {0, -36}, {200, 50});
    json crosshair = Object("Hud");
    crosshair["components"] = json::array({Stretch()});
    json touch = Object("TouchControls");
    touch["components"] = json::array({Stretch()});
    // Below the panels' buttons, so the notice never covers the result it follows.
    json advertise = Label("Advertise", "Advertisement...", {0, -200}, {500, 60}, 30);
    advertise["active"] = false;
    json alltext = Object("AllText");
    alltext["components"] = json::array({Stretch()});
    canvas["children"] = json::array(
        {crosshair, pauseButton, clock, touch, alltext, pause, fail, win, objective, advertise});
    return canvas;
}

json GameManager() {
    json manager = Object("GameManager");
    json players = json::array(), levels = json::array(), messages = json::array();
    for (int slot = 0; slot < kSlots; ++slot) {
        players.push_back("Player" + std::to_string(slot));
        levels.push_back("Level" + std::to_string(slot));
        messages.push_back(Plan(slot).objective);
    }
    const std::string canvas = "Canvas/";
    manager["components"] =
        json::array({json{{"type", "AudioSource"}, {"spatialBlend", 0}},
                     json{{"type", "GameManager"},
                          {"hideobject", {canvas + "Hud", canvas + "PauseButton"}},
                          {"panel",
                           {canvas + "PausePanel", canvas + "FailPanel", canvas + "WinPanel",
                            canvas + "ObjectivePanel"}},
                          {"touchControls", canvas + "TouchControls"},
                          {"player", players},
                          {"Levels", levels},
                          {"m_startingMinutes", 1},
                          {"m_timerLabel", canvas + "Clock"},
                          {"paneltext",
                           {canvas + "WinPanel/HeadShot", canvas + "WinPanel/Score",
                            canvas + "WinPanel/Reward"}},
                          {"objectivemessage", messages},
                          {"objective", canvas + "ObjectivePanel/Text"},
                          {"alltext", canvas + "AllText"},
                          {"Advertise", canvas + "Advertise"}}});
    return manager;
}

json Scene() {
    json objects = json::array();
    json look = Object("Look");
    look["components"] = json::array({json{{"type", "RenderSettings"}}});
    json sun = Object("Sun");
    sun["rotation"] = Array({40, -30, 0});
    sun["components"] = json::array({json{{"type", "Light"},
                                          {"lightType", "Directional"},
                                          {"color", Array({1, 0.95f, 0.85f})},
                                          {"intensity", 1.1f}}});
    objects.push_back(look);
    objects.push_back(sun);
    json ground = Solid("Ground", {0, -0.5f, 90}, {400, 1, 400}, {0.52f, 0.56f, 0.4f});
    objects.push_back(ground);
    // Shows the street once the sniper post is put away at the end of a level.
    json overview = Object("Overview", {0, 14, -8});
    overview["rotation"] = Array({12, 0, 0});
    overview["components"] = json::array(
        {json{{"type", "Camera"}, {"fieldOfView", 60}, {"depth", -1}, {"farClipPlane", 1000}}});
    objects.push_back(overview);
    // The post: a roof the sniper lies on, the street ahead.
    objects.push_back(Building("PostTower", {0, 0, -3}, {6, 8, 6}, {0.7f, 0.66f, 0.6f}));
    for (int slot = 0; slot < kSlots; ++slot) {
        json player{{"instance", "SniperPost"},
                    {"name", "Player" + std::to_string(slot)},
                    {"active", false},
                    {"position", Array({0, 9, -1})}};
        objects.push_back(player);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        objects.push_back(Level(slot));
    }
    objects.push_back(Canvas());
    objects.push_back(GameManager());
    return json{{"objects", objects}};
}

void Write(const std::filesystem::path& file, const json& value) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << value.dump(1) << "\n";
    if (!out) {
        std::cerr << "longshot_make_scenes: cannot write " << file << "\n";
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: longshot_make_scenes ASSETS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    for (const json& clip : RifleClips()) {
        Write(assets / "animations" / (clip["name"].get<std::string>() + ".json"), clip);
    }
    for (const json& clip : CharacterClips()) {
        const std::string name = clip["name"];
        Write(assets / "animations" / ((name == "Death" ? "TerroristDeath" : name) + ".json"),
              clip);
    }
    Write(assets / "templates/SniperPost.json", SniperPost());
    Write(assets / "templates/Barret.json", Rifle("Barret", true));
    Write(assets / "templates/Blast.json", Rifle("Blast", false));
    Write(assets / "templates/Bullet.json", Bullet());
    Write(assets / "templates/Shell.json", Shell());
    Write(assets / "templates/MuzzleFlash.json", Effect("MuzzleFlash", 0.12f, {1, 0.8f, 0.3f}));
    Write(assets / "templates/Blood.json", Effect("Blood", 0.2f, {0.55f, 0.05f, 0.05f}));
    Write(assets / "templates/Terrorist.json", Terrorist());
    Write(assets / "templates/Civilian.json", Civilian());
    Write(assets / "scenes/GamePlay.json", Scene());
    return 0;
}
