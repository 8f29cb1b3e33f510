// Writes the gameplay scene (assets/scenes/GamePlay.json), the templates it instances
// (assets/templates/) and the clips they play (assets/animations/).
// Usage: longshot_make_scenes ASSETS_FOLDER

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/OptionsJson.h"
#include "app/tools/RifleJson.h"
#include "app/tools/SceneCheck.h"
#include "app/tools/WidgetJson.h"
#include "game/LevelNumbers.h"

using namespace scenejson;

namespace {

constexpr const char* kTool = "longshot_make_scenes";
constexpr int kSlots = 15;
// The timed levels play the first slots again.
constexpr int kTimedSlots =
    game::LevelNumbers::LastTimedLevel - game::LevelNumbers::FirstTimedLevel + 1;
constexpr int kIgnoreRaycastLayer = 2;
// The rifle in hand: only the post's weapon camera draws it, over the view, which leaves it out.
constexpr int kRifleLayer = 10;
constexpr int kRifleOnly = 1 << kRifleLayer;

json Mesh(const std::string& shape, Vec color, bool shadows = true) {
    json mesh{{"type", "MeshRenderer"}, {"mesh", shape}, {"color", Array(color)}};
    if (!shadows) {
        mesh["castShadows"] = false;
    }
    return mesh;
}

// What a bullet striking stone leaves: the crack of the hit, a puff of dust blown out of the
// surface and a hole that stays for ten seconds.
json StoneHit() {
    return json{{"type", "Hit_Normal"},     {"ParticleHit", {{"template", "DustPuff"}}},
                {"ParticleLifeTime", 1.2f}, {"DecayFX", {{"template", "BulletHole"}}},
                {"DecayDuration", 10},      {"Sounds", {"sounds/hit_concrete"}}};
}

// What a bullet striking a body leaves: the thud of the hit and, with the blood setting on,
// a spray out of the wound and drops carried on with the bullet. No decal: the body walks on.
json FleshHit(const std::string& receiver) {
    return json{{"type", receiver},
                {"ParticleHit", {{"template", "Blood"}}},
                {"ParticleLifeTime", 1.5f},
                {"ParticleFlow", {{"template", "BloodTrail"}}},
                {"ParticleParticleFlowLifeTime", 0.5f},
                {"Sounds", {"sounds/hit_flesh"}}};
}

// A solid piece of the level: bullets stop on it and leave their mark. A `texture` is drawn
// on each face of the box, tinted by `color`.
json Solid(const std::string& name, Vec position, Vec size, Vec color,
           const std::string& texture = "") {
    json solid = Object(name, position);
    solid["tag"] = "scene";
    solid["scale"] = Array(size);
    json mesh = Mesh("box", color);
    if (!texture.empty()) {
        mesh["texture"] = texture;
    }
    solid["components"] = json::array({mesh, json{{"type", "BoxCollider"}}, StoneHit()});
    return solid;
}

// A piece only for the eye: no collider, so bullets, aiming and the goal zones pass it as if
// it were not there. It casts no shadow, which keeps the shadow pass to the solids and walkers.
json Scenery(const std::string& name, Vec position, Vec size, Vec color,
             const std::string& texture = "", const std::string& shape = "box") {
    json piece = Object(name, position);
    piece["scale"] = Array(size);
    json mesh = Mesh(shape, color, false);
    if (!texture.empty()) {
        mesh["texture"] = texture;
    }
    piece["components"] = json::array({mesh});
    return piece;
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

// A joint's turn over a clip: key times in seconds and the x angle (degrees) at each, with
// `z` held throughout (an arm held a little off the side).
json Swing(const std::string& path, std::initializer_list<std::pair<float, float>> keys,
           float z = 0) {
    json rotation = json::array();
    for (const auto& [time, x] : keys) {
        rotation.push_back(Key(time, {x, 0, z}));
    }
    return Curve(path, json::array(), rotation);
}

// Character clips bend the people's limbs at shoulder and elbow, hip and knee (a negative x
// angle swings a limb forward; knees bend back, elbows forward) and lay them down. The damage
// manager's "Death" lives in TerroristDeath.json: a file "Death.json" beside "death.json"
// would be the same file on a case-blind disk.
std::vector<json> CharacterClips() {
    // One stride a second: each leg reaches forward, takes the weight and swings through with
    // its knee bent; the arms swing against the legs.
    json walk = json::array(
        {Swing("LeftLeg", {{0, -25}, {0.5f, 22}, {1, -25}}),
         Swing("LeftLeg/Knee", {{0, 5}, {0.25f, 12}, {0.5f, 15}, {0.7f, 55}, {0.9f, 12}, {1, 5}}),
         Swing("RightLeg", {{0, 22}, {0.5f, -25}, {1, 22}}),
         Swing("RightLeg/Knee", {{0, 15}, {0.2f, 55}, {0.4f, 12}, {0.5f, 5}, {0.75f, 12}, {1, 15}}),
         Swing("LeftArm", {{0, 20}, {0.5f, -20}, {1, 20}}, -4),
         Swing("LeftArm/Elbow", {{0, -12}, {0.5f, -32}, {1, -12}}),
         Swing("RightArm", {{0, -20}, {0.5f, 20}, {1, -20}}, 4),
         Swing("RightArm/Elbow", {{0, -32}, {0.5f, -12}, {1, -32}})});
    // Standing at ease: the weight shifts and the arms breathe a little.
    json idle = json::array({Swing("LeftArm", {{0, 2}, {1, -2}, {2, 2}}, -5),
                             Swing("RightArm", {{0, -2}, {1, 2}, {2, -2}}, 5),
                             Swing("LeftArm/Elbow", {{0, -10}, {1, -14}, {2, -10}}),
                             Swing("RightArm/Elbow", {{0, -14}, {1, -10}, {2, -14}}),
                             Swing("LeftLeg/Knee", {{0, 2}, {1, 6}, {2, 2}}),
                             Swing("RightLeg/Knee", {{0, 6}, {1, 2}, {2, 6}})});
    // Struck: the knees give, the arms fly up and the body falls back onto the ground.
    auto fall = [](const std::string& name) {
        return Clip(
            name, 1, "ClampForever",
            json::array({Curve("", json::array(),
                               json::array({Key(0, {}), Key(0.25f, {-8, 0, 0}),
                                            Key(0.8f, {-90, 0, 0}), Key(1, {-90, 0, 0})})),
                         Swing("LeftLeg", {{0, 0}, {0.3f, -40}, {0.8f, -12}, {1, -12}}),
                         Swing("RightLeg", {{0, 0}, {0.3f, -30}, {0.8f, -5}, {1, -5}}),
                         Swing("LeftLeg/Knee", {{0, 0}, {0.3f, 65}, {0.8f, 20}, {1, 20}}),
                         Swing("RightLeg/Knee", {{0, 0}, {0.3f, 55}, {0.8f, 8}, {1, 8}}),
                         Swing("LeftArm", {{0, 0}, {0.3f, -70}, {0.8f, -150}, {1, -150}}, -20),
                         Swing("RightArm", {{0, 0}, {0.3f, -50}, {0.8f, -120}, {1, -120}}, 25),
                         Swing("LeftArm/Elbow", {{0, 0}, {0.3f, -40}, {1, -20}}),
                         Swing("RightArm/Elbow", {{0, 0}, {0.3f, -30}, {1, -35}}),
                         Swing("Head", {{0, 0}, {0.3f, 15}, {0.8f, -20}, {1, -20}})}));
    };
    return {
        Clip("Walk", 1, "Loop", walk),
        Clip("Stand", 2, "Loop", idle),  // "Idle" is the rifle's
        fall("death"),                   // the terrorist's fall when struck
        fall("Death"),                   // the damage manager's death step on the same terrorist
        fall("death01"),                 // the civilian's fall
    };
}

// The bits of an impact burst fly out of the surface (the effect's forward, z) and a little
// aside in 0.15 s, then sink a hand's width (times the effect's scale).
constexpr Vec kBurstBits[] = {{0.12f, 0.1f, 0.3f},    {-0.15f, 0.05f, 0.25f},
                              {0.04f, -0.1f, 0.35f},  {-0.05f, 0.16f, 0.2f},
                              {0.18f, -0.04f, 0.18f}, {-0.1f, -0.12f, 0.28f}};

json BurstClip() {
    json curves = json::array();
    for (size_t i = 0; i < std::size(kBurstBits); ++i) {
        const Vec out = kBurstBits[i];
        curves.push_back(Curve(
            "Bit" + std::to_string(i),
            json::array({Key(0, {}), Key(0.15f, out), Key(0.6f, {out.x, out.y - 0.08f, out.z})}),
            json::array()));
    }
    return Clip("Burst", 0.6f, "ClampForever", curves);
}

// ---- templates ---------------------------------------------------------------------------

json Rifle(const std::string& name, bool boltAction) {
    // Held low on the right, its stock by the cheek, its muzzle a little down so that it hides
    // nothing near the crosshair.
    json rifle = Object(name, {0.2f, -0.25f, 0.5f});
    rifle["rotation"] = Array({4, 0, 0});
    rifle["tag"] = "Gun";
    rifle["layer"] = kRifleLayer;
    json gun{{"type", "Gun"},
             {"Bullets", {{"template", "Bullet"}}},
             {"LifeTimeBullet", 5},
             {"Shell", {{"template", "Shell"}}},
             {"ShellSpawn", name + "/ShellSpawn"},
             {"MuzzlePoint", name + "/MuzzlePoint"},
             {"MuzzleFX", {{"template", "MuzzleFlash"}}},
             {"HideGunWhileZooming", true},
             // A pale zoom track, seen against the scope's black surround as well as the sky.
             {"style", {{"verticalSlider", {{"backgroundColor", {0.85f, 0.87f, 0.9f, 0.4f}}}}}},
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
    model["components"] = json::array({RifleModel(boltAction)});
    // The muzzle point sits at the end of the model's muzzle brake.
    json children = json::array(
        {model, Object("ShellSpawn", {0.05f, 0.06f, 0.1f}),
         Object("MuzzlePoint", boltAction ? Vec{0, 0.03f, 1.16f} : Vec{0, 0.045f, 0.97f})});
    for (json& child : children) {
        child["layer"] = kRifleLayer;  // the model's parts take their layer from it
    }
    rifle["children"] = children;
    return rifle;
}

// A touch area of the touch driver: a corner or edge of the screen, the area's offset from it
// and its size in pixels, and the pictures drawn for it (none: an unseen area).
json TouchArea(const std::string& position, float x, float width, float height,
               const std::string& background = "", const std::string& knob = "") {
    json area{{"Position", position},
              {"ButtonArea", {{"x", x}, {"y", 0}, {"width", width}, {"height", height}}}};
    if (!background.empty()) {
        area["ImgBG"] = background;
    }
    if (!knob.empty()) {
        area["ImgButton"] = knob;
    }
    return area;
}

json SniperPost() {
    json post = Object("SniperPost");
    post["tag"] = "Player";
    post["components"] = json::array(
        {json{{"type", "CharacterController"}, {"height", 1.8f}, {"radius", 0.4f}},
         json{{"type", "CharacterMotor"}},
         json{{"type", "FPSController"},
              {"FPSCamera", "SniperPost/View"},
              {"GunView", "SniperPost/View/WeaponCamera"},
              {"minimumX", -70},
              {"maximumX", 70},
              {"minimumY", -30},
              {"maximumY", 30}},
         json{{"type", "FPSInputController"}},
         // The stick sits right of the zoom slider, so dragging one never moves
         // the other; the unseen look pad stops short of the zoom button at the right edge.
         json{{"type", "FPSInputControllerMobile"},
              {"touchMove", TouchArea("BottomLeft", 230, 260, 260, "textures/touch_look",
                                      "textures/touch_knob")},
              {"touchAim", TouchArea("TopRight", -150, 640, 460)},
              {"touchShoot", TouchArea("BottomRight", 0, 180, 180, "textures/touch_fire")},
              {"touchZoom", TouchArea("MiddleRight", 0, 140, 140, "textures/touch_zoom")},
              {"touchJump", TouchArea("TopLeft", 0, 120, 120)},
              {"TouchSensMult", 0.1f}},
         // Switches on the touch driver or the desktop one as the screen asks.
         json{{"type", "InputDriverChooser"}},
         json{{"type", "GunHanddle"},
              {"FPScamera", "SniperPost/View"},
              {"Guns", {"SniperPost/View/Barret", "SniperPost/View/Blast"}}},
         // Rounds, zoom factor, wind, range and the hit mark, read from the rifle in hand.
         json{{"type", "SniperHud"}}});
    json view = Object("View", {0, 0.7f, 0});
    view["components"] = json::array({json{{"type", "Camera"},
                                           {"fieldOfView", 60},
                                           {"farClipPlane", 1000},
                                           {"cullingMask", ~kRifleOnly}},
                                      json{{"type", "AudioListener"}}});
    // Draws the rifle alone over the view, after a depth clear, so it never sinks into a wall.
    json weapon = Object("WeaponCamera");
    weapon["components"] = json::array({json{{"type", "Camera"},
                                             {"fieldOfView", 60},
                                             {"nearClipPlane", 0.05f},
                                             {"depth", 1},
                                             {"clearFlags", "Depth"},
                                             {"cullingMask", kRifleOnly}}});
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
                     json{{"type", "Qk_Bullet"}, {"MuzzleVelocity", 790}, {"LifeTime", 3}},
                     // Its hiss fades over the first hundred metres of its flight.
                     json{{"type", "AudioSource"},
                          {"clip", "sounds/bullet_whizz"},
                          {"volume", 0.5f},
                          {"spatialBlend", 1},
                          {"minDistance", 30}}});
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

// The muzzle flash shows for three frames and then drops far out of sight: the rifle keeps
// the flash object for seconds, but a flash is over at once.
constexpr float kFlashTime = 0.05f;  // s

json FlashClip() {
    return Clip("Flash", 1, "ClampForever",
                json::array({Curve("Fire",
                                   json::array({Key(0, {}), Key(kFlashTime, {}),
                                                Key(kFlashTime + 0.001f, {0, -1000, 0})}),
                                   json::array())}));
}

// A hot core with three tongues of fire fanning out of the barrel along its forward.
json MuzzleFlash() {
    json flash = Object("MuzzleFlash");
    flash["components"] = json::array({json{{"type", "Animation"},
                                            {"clip", "animations/Flash.json"},
                                            {"clips", {"animations/Flash.json"}}}});
    json fire = Object("Fire");
    json core = Object("Core", {0, 0, 0.03f});
    core["scale"] = Array({0.07f, 0.07f, 0.09f});
    core["components"] = json::array({Mesh("sphere", {1, 0.95f, 0.7f}, false)});
    json parts = json::array({core});
    const Vec tongues[] = {{-10, 0, 0}, {6, 9, 0}, {6, -9, 0}};  // degrees off the barrel
    for (size_t i = 0; i < std::size(tongues); ++i) {
        json tongue = Object("Tongue" + std::to_string(i), {0, 0, 0.1f});
        tongue["rotation"] = Array(tongues[i]);
        tongue["scale"] = Array({0.025f, 0.025f, 0.2f});
        tongue["components"] = json::array({Mesh("sphere", {1, 0.7f, 0.25f}, false)});
        parts.push_back(tongue);
    }
    fire["children"] = parts;
    flash["children"] = json::array({fire});
    return flash;
}

// A puff of bits that bursts out along its forward, `spread` times the clip's reach; blood
// only shows and sounds with the blood setting on.
json Burst(const std::string& name, float spread, float size, Vec color, bool blood) {
    json burst = Object(name);
    burst["scale"] = Array({spread, spread, spread});
    json components = json::array();
    if (blood) {
        components.push_back(json{{"type", "BloodEffect"}});
        components.push_back(json{{"type", "AudioSource"},
                                  {"clip", "sounds/blood_splat"},
                                  {"spatialBlend", 1},
                                  {"volume", 0.7f}});
    }
    components.push_back(json{{"type", "Animation"},
                              {"clip", "animations/Burst.json"},
                              {"clips", {"animations/Burst.json"}}});
    burst["components"] = components;
    json bits = json::array();
    for (size_t i = 0; i < std::size(kBurstBits); ++i) {
        json bit = Object("Bit" + std::to_string(i));
        const float bitSize = size / spread * (1 - 0.1f * static_cast<float>(i));
        bit["scale"] = Array({bitSize, bitSize, bitSize});
        bit["components"] = json::array({Mesh("sphere", color, false)});
        bits.push_back(bit);
    }
    burst["children"] = bits;
    return burst;
}

// Drops that fly on with the bullet out of the wound.
json BloodTrail() {
    json trail = Object("BloodTrail");
    trail["components"] = json::array({json{{"type", "BloodEffect"}}});
    json drops = json::array();
    for (int i = 0; i < 3; ++i) {
        json drop = Object("Drop" + std::to_string(i), {0.03f * (i - 1), 0.02f * (i % 2), 0});
        drop["scale"] = Array({0.04f, 0.04f, 0.04f});
        drop["components"] = json::array({Mesh("sphere", {0.5f, 0.03f, 0.03f}, false)});
        drops.push_back(drop);
    }
    trail["children"] = drops;
    return trail;
}

// A dark hole in a ring of chipped, paler stone, standing a little out of the surface. Its
// forward is the shot's direction, so its flat side faces the shooter.
json BulletHole() {
    json hole = Object("BulletHole");
    auto disc = [](const std::string& name, float width, float depth, Vec color) {
        json part = Object(name, {0, 0, -depth});
        part["rotation"] = Array({90, 0, 0});
        part["scale"] = Array({width, 0.01f, width});
        part["components"] = json::array({Mesh("cylinder", color, false)});
        return part;
    };
    hole["children"] = json::array({disc("Chips", 0.2f, 0.004f, {0.83f, 0.8f, 0.74f}),
                                    disc("Hole", 0.09f, 0.008f, {0.06f, 0.05f, 0.05f})});
    return hole;
}

// ---- people ------------------------------------------------------------------------------

// A drawn piece of a body. Its name is its colour slot (CharacterLook dresses "Skin", "Top",
// "Bottom", ... per person); other names keep `color`.
json Piece(const std::string& name, Vec position, const std::string& shape, Vec size,
           Vec color = {1, 1, 1}, Vec rotation = {}) {
    json piece = Object(name, position);
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
        piece["rotation"] = Array(rotation);
    }
    piece["scale"] = Array(size);
    piece["components"] = json::array({Mesh(shape, color)});
    return piece;
}

// A limb hangs from its joint: the object sits at the shoulder or hip, its upper piece below
// it, and the elbow or knee joint halfway down carries the lower piece and the hand or foot,
// so clips bend it in two.
json Limb(const std::string& name, const std::string& joint, Vec position, bool leg) {
    const float upper = leg ? 0.43f : 0.28f;  // m, shoulder to elbow, hip to knee
    const float lower = leg ? 0.38f : 0.26f;
    const float width = leg ? 0.15f : 0.1f;
    json limb = Object(name, position);
    json bend = Object(joint, {0, -upper, 0});
    json end = leg ? Piece("Shoes", {0, -lower - 0.04f, 0.05f}, "box", {0.11f, 0.08f, 0.25f})
                   : Piece("Skin", {0, -lower - 0.05f, 0}, "box", {0.07f, 0.11f, 0.045f});
    bend["children"] = json::array({Piece(leg ? "Bottom" : "Sleeve", {0, -lower / 2, 0}, "cylinder",
                                          {width * 0.8f, lower / 2, width * 0.8f}),
                                    end});
    limb["children"] = json::array(
        {Piece(leg ? "Bottom" : "Top", {0, -upper / 2, 0}, "cylinder", {width, upper / 2, width}),
         bend});
    return limb;
}

json Limbs() {
    return json::array({Limb("LeftArm", "Elbow", {-0.255f, 1.42f, 0}, false),
                        Limb("RightArm", "Elbow", {0.255f, 1.42f, 0}, false),
                        Limb("LeftLeg", "Knee", {-0.1f, 0.86f, 0}, true),
                        Limb("RightLeg", "Knee", {0.1f, 0.86f, 0}, true)});
}

constexpr Vec kEyes{0.05f, 0.04f, 0.04f};
constexpr Vec kHeadCentre{0, 1.62f, 0};  // m above the feet
constexpr Vec kBodyCentre{0, 1.1f, 0};

// What is seen of the head, about its centre: a face with eyes under hair, and a cap for
// those who wear one; a terrorist's head is wrapped up to an eye slit.
json HeadLook(bool wrapped) {
    json pieces = json::array();
    if (wrapped) {
        pieces.push_back(Piece("Headwear", {}, "sphere", {0.23f, 0.27f, 0.245f}));
        pieces.push_back(Piece("Skin", {0, 0.02f, 0.104f}, "box", {0.15f, 0.05f, 0.04f}));
    } else {
        pieces.push_back(Piece("Skin", {}, "sphere", {0.21f, 0.25f, 0.23f}));
        pieces.push_back(Piece("Hair", {0, 0.045f, -0.018f}, "sphere", {0.225f, 0.2f, 0.235f}));
        pieces.push_back(Piece("Skin", {0, -0.015f, 0.115f}, "box", {0.035f, 0.05f, 0.035f}));
        json hat = Piece("Hat", {0, 0.075f, 0}, "sphere", {0.24f, 0.15f, 0.25f});
        hat["children"] = json::array(
            {Piece("Headwear", {0, -0.2f, 0.55f}, "box", {0.8f, 0.12f, 0.5f})});  // the brim
        pieces.push_back(hat);
    }
    pieces.push_back(Piece("Eyes", {0, 0.025f, 0.118f}, "box", {0.12f, 0.02f, 0.01f}, kEyes));
    return pieces;
}

// What is seen of the trunk, about the body's centre: neck, chest with rounded shoulders,
// hips and a belt; a terrorist wears a chest rig with pouches and a rifle slung across his
// back on a strap.
json TorsoLook(bool armed) {
    json pieces = json::array(
        {Piece("Skin", {0, 0.4f, 0}, "cylinder", {0.1f, 0.05f, 0.1f}),
         Piece("Top", {0, 0.11f, 0}, "box", {0.4f, 0.46f, 0.23f}),
         Piece("Top", {-0.2f, 0.29f, 0}, "sphere", {0.15f, 0.15f, 0.2f}),
         Piece("Top", {0.2f, 0.29f, 0}, "sphere", {0.15f, 0.15f, 0.2f}),
         Piece("Bottom", {0, -0.19f, 0}, "box", {0.36f, 0.2f, 0.21f}),
         Piece("Belt", {0, -0.11f, 0}, "box", {0.37f, 0.04f, 0.22f}, {0.1f, 0.08f, 0.07f})});
    if (armed) {
        const Vec rig{0.16f, 0.17f, 0.12f};
        const Vec metal{0.07f, 0.07f, 0.08f};
        pieces.push_back(Piece("Rig", {0, 0.12f, 0}, "box", {0.42f, 0.3f, 0.25f}, rig));
        for (const float x : {-0.12f, 0.0f, 0.12f}) {
            pieces.push_back(Piece("Pouch", {x, 0.02f, 0.135f}, "box", {0.09f, 0.11f, 0.05f},
                                   {0.2f, 0.21f, 0.15f}));
        }
        pieces.push_back(
            Piece("Strap", {0, 0.13f, 0.122f}, "box", {0.05f, 0.55f, 0.01f}, rig, {0, 0, -38}));
        json slung = Object("SlungRifle", {0.02f, 0.1f, -0.16f});
        slung["rotation"] = Array({0, 0, -38});
        slung["children"] = json::array(
            {Piece("Stock", {0, -0.3f, 0}, "box", {0.05f, 0.22f, 0.07f}, {0.25f, 0.18f, 0.1f}),
             Piece("Receiver", {0, -0.05f, 0}, "box", {0.05f, 0.3f, 0.07f}, metal),
             Piece("Magazine", {0, -0.02f, -0.07f}, "box", {0.04f, 0.08f, 0.1f}, metal),
             Piece("Barrel", {0, 0.3f, 0}, "cylinder", {0.025f, 0.2f, 0.025f}, metal)});
        pieces.push_back(slung);
    }
    return pieces;
}

json LookOf(json pieces) {
    json look = Object("Look");
    look["children"] = std::move(pieces);
    return look;
}

// A part of a terrorist that bullets strike; its look is a child, so the collider keeps its
// own size.
json TerroristPart(const std::string& name, const std::string& receiver, Vec position,
                   json collider, json look) {
    json part = Object(name, position);
    part["tag"] = "Terrorist";
    json hit = FleshHit(receiver);
    hit["RootObject"] = "Terrorist";
    part["components"] = json::array(
        {std::move(collider),
         json{{"type", "TerroristHit"}, {"anim", "Terrorist"}, {"enter", "Terrorist/Enter"}}, hit});
    part["children"] = json::array({LookOf(std::move(look))});
    return part;
}

// The clips every person plays: standing, walking and the falls.
json PersonAnimation(const std::string& fall) {
    return json{{"type", "Animation"},
                {"clip", "animations/Stand.json"},
                {"clips", {"animations/Stand.json", "animations/Walk.json", fall}}};
}

// The root walks (its path mover comes with each level) and dies through its damage manager
// and its "death" clip. Its child "Enter" carries the goal-zone trigger on the layer bullets
// pass through; the hit parts switch it off at death, so a dead terrorist reaches no goal.
json Terrorist() {
    json terrorist = Object("Terrorist");
    terrorist["layer"] = kIgnoreRaycastLayer;
    json animation = PersonAnimation("animations/death.json");
    animation["clips"].push_back("animations/TerroristDeath.json");
    terrorist["components"] = json::array({animation, json{{"type", "DamageManager"},
                                                           {"hitsound", {"sounds/hit_flesh"}},
                                                           {"hp", 10},
                                                           {"Score", 10}}});
    json enter = Object("Enter");
    enter["layer"] = kIgnoreRaycastLayer;
    enter["components"] = json::array({json{{"type", "CapsuleCollider"},
                                            {"center", Array({0, 0.9f, 0})},
                                            {"radius", 0.3f},
                                            {"height", 1.8f}},
                                       json{{"type", "Terrorist"}}});
    json children = Limbs();
    children.push_back(enter);
    children.push_back(TerroristPart("Head", "Hit_Head", kHeadCentre,
                                     json{{"type", "SphereCollider"}, {"radius", 0.13f}},
                                     HeadLook(true)));
    children.push_back(TerroristPart(
        "Body", "Hit_Body", kBodyCentre,
        json{{"type", "BoxCollider"}, {"size", Array({0.46f, 0.7f, 0.26f})}}, TorsoLook(true)));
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
                     PersonAnimation("animations/death01.json"),
                     json{{"type", "CivillianHit"}, {"blood", {{"template", "Blood"}}}},
                     // The thud of the hit; the blood comes with the civilian's own receiver.
                     json{{"type", "Hit_Normal"}, {"Sounds", {"sounds/hit_flesh"}}}});
    json children = Limbs();
    json head = Object("Head", kHeadCentre);
    head["children"] = HeadLook(false);
    json body = Object("Body", kBodyCentre);
    body["children"] = TorsoLook(false);
    children.push_back(head);
    children.push_back(body);
    civilian["children"] = children;
    return civilian;
}

// Skin, hair and clothes of one person, picked from the palettes by a mix of `seed`, so every
// person of a level looks their own and the same in every run. Terrorists dress dark, wrap
// their heads and carry a rifle (in their template); civilians wear bright everyday clothes.
json Dress(bool terrorist, unsigned seed) {
    static constexpr Vec kSkins[] = {{0.96f, 0.8f, 0.69f},  {0.88f, 0.68f, 0.52f},
                                     {0.76f, 0.57f, 0.42f}, {0.6f, 0.42f, 0.3f},
                                     {0.45f, 0.31f, 0.22f}, {0.32f, 0.22f, 0.16f}};
    static constexpr Vec kHair[] = {{0.08f, 0.07f, 0.06f}, {0.22f, 0.14f, 0.08f},
                                    {0.42f, 0.28f, 0.15f}, {0.8f, 0.66f, 0.4f},
                                    {0.62f, 0.62f, 0.6f},  {0.5f, 0.22f, 0.1f}};
    static constexpr Vec kShirts[] = {
        {0.82f, 0.2f, 0.18f}, {0.35f, 0.6f, 0.88f}, {0.94f, 0.78f, 0.22f}, {0.93f, 0.93f, 0.9f},
        {0.3f, 0.68f, 0.35f}, {0.94f, 0.5f, 0.18f}, {0.9f, 0.5f, 0.64f},   {0.2f, 0.62f, 0.62f}};
    static constexpr Vec kTrousers[] = {{0.22f, 0.3f, 0.52f},
                                        {0.72f, 0.64f, 0.46f},
                                        {0.46f, 0.46f, 0.5f},
                                        {0.14f, 0.14f, 0.16f},
                                        {0.44f, 0.31f, 0.2f}};
    static constexpr Vec kShoes[] = {
        {0.12f, 0.1f, 0.08f}, {0.92f, 0.92f, 0.9f}, {0.38f, 0.24f, 0.13f}};
    static constexpr Vec kCaps[] = {
        {0.82f, 0.15f, 0.15f}, {0.15f, 0.25f, 0.58f}, {0.92f, 0.92f, 0.86f}, {0.22f, 0.22f, 0.22f}};
    static constexpr Vec kFatigues[] = {
        {0.1f, 0.1f, 0.11f}, {0.22f, 0.25f, 0.16f}, {0.34f, 0.31f, 0.22f}, {0.2f, 0.2f, 0.22f}};
    static constexpr Vec kCargo[] = {
        {0.13f, 0.13f, 0.14f}, {0.25f, 0.26f, 0.19f}, {0.3f, 0.27f, 0.2f}};
    static constexpr Vec kWraps[] = {
        {0.05f, 0.05f, 0.06f}, {0.17f, 0.19f, 0.12f}, {0.26f, 0.12f, 0.1f}};
    static constexpr Vec kBoots[] = {{0.09f, 0.08f, 0.07f}, {0.24f, 0.19f, 0.13f}};
    unsigned state = seed * 2654435761u + 0x9e3779b9u;
    const auto pick = [&state](const auto& palette) {
        state ^= state >> 15;
        state *= 0x2c1b3c6du;
        state ^= state >> 12;
        return Array(palette[state % std::size(palette)]);
    };
    json look{{"type", "CharacterLook"}, {"skin", pick(kSkins)}};
    if (terrorist) {
        look.update(json{{"top", pick(kFatigues)},
                         {"bottom", pick(kCargo)},
                         {"shoes", pick(kBoots)},
                         {"headwear", pick(kWraps)}});
    } else {
        look.update(json{{"hair", pick(kHair)},
                         {"top", pick(kShirts)},
                         {"bottom", pick(kTrousers)},
                         {"shoes", pick(kShoes)},
                         {"headwear", pick(kCaps)}});
        look["shortSleeves"] = (state >> 3) % 2 == 0;
        look["hat"] = (state >> 5) % 3 == 0;
    }
    return look;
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
    // The timed level on the slot (level n + 20): the terrorist lingers on a stretch of his
    // path short of the door until the clock, shorter than his whole walk, runs out.
    std::vector<Vec> timedPath;
    float timedSeconds = 0;
    std::string timedObjective;
};

constexpr float kClockShareOfWalk = 0.7f;  // a timed level's clock against the untimed walk
constexpr float kShortestClock = 10;       // s
constexpr float kLingerShare = 0.6f;       // of the path a lingering terrorist walks

// The wind as the player reads it: strength with its unit, and which way it pushes the shot.
std::string WindLine(float wind) {
    if (wind == 0) {
        return "";
    }
    return " Wind " + std::to_string(int(std::abs(wind) + 0.5f)) + " m/s" +
           (wind > 0 ? " to the right." : " to the left.");
}

// What the objective panel tells the player: the target, where his door is and the dangers; a
// timed level names itself, the time allowed and the same target.
void WriteObjectives(LevelPlan& plan, int slot, float distance) {
    std::string rest = plan.civilians.empty() ? "" : " Do not hit civilians.";
    rest += WindLine(plan.wind.x);
    const std::string range = std::to_string(int(distance)) + " m out";
    plan.objective = "Level " + std::to_string(slot + 1) +
                     ": kill the terrorist before he reaches the door with the red mark, " + range +
                     "." + rest;
    plan.timedObjective = "Time Attack " + std::to_string(slot + 21) + ": you have " +
                          std::to_string(int(plan.timedSeconds)) +
                          " seconds. Kill the terrorist lingering " + range +
                          " before the clock runs out." + rest;
}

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
                                   {3, 2.5f, 0.4f}, {0.8f, 0.74f, 0.64f}, "textures/stonework"));
    }
    plan.wind = {slot < 1 ? 0 : side * (0.5f + 6 * t), 0, 0};
    const float walk = pathLength / plan.terrorist.speed;  // s to his door
    plan.timedSeconds = std::round(std::max(kShortestClock, kClockShareOfWalk * walk));
    plan.timedPath = {start, {start.x + side * pathLength * kLingerShare, 0, distance}};
    WriteObjectives(plan, slot, distance);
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

// ---- the town ----------------------------------------------------------------------------

constexpr float kStoreyHeight = 3;  // m; the facade pictures hold one to four storeys
constexpr int kMostStoreys = 4;

// A house: a solid box with a facade of as many storeys as its height holds on every side, and
// a darker roof slab a little wider than the walls, for the eye only.
std::vector<json> Building(const std::string& name, Vec position, Vec size, Vec color) {
    const int storeys =
        std::clamp(static_cast<int>(std::lround(size.y / kStoreyHeight)), 1, kMostStoreys);
    const std::string facade = "textures/facade_" + std::to_string(storeys) + "floors";
    return {Solid(name, {position.x, size.y / 2, position.z}, size, color, facade),
            Scenery(name + "Roof", {position.x, size.y + 0.15f, position.z},
                    {size.x + 0.4f, 0.3f, size.z + 0.4f}, {0.3f, 0.27f, 0.26f})};
}

template <class List>
void Append(List& children, std::vector<json> pieces) {
    for (json& piece : pieces) {
        children.push_back(std::move(piece));
    }
}

// Walls in warm and pale town colours, picked round the list by level and house.
constexpr Vec kHouseColors[] = {{0.94f, 0.88f, 0.72f}, {0.9f, 0.72f, 0.48f}, {0.82f, 0.55f, 0.44f},
                                {0.7f, 0.77f, 0.82f},  {0.74f, 0.8f, 0.64f}, {0.88f, 0.7f, 0.66f},
                                {0.92f, 0.92f, 0.88f}};
constexpr Vec kCarColors[] = {{0.7f, 0.12f, 0.1f},
                              {0.15f, 0.3f, 0.6f},
                              {0.9f, 0.9f, 0.88f},
                              {0.2f, 0.35f, 0.25f},
                              {0.75f, 0.6f, 0.2f}};

constexpr float kStreetHalfLength = 40;  // m each side of the post's line
constexpr float kSideRoadX = -9;         // m, the side road's middle
constexpr float kSideRoadStart = 2;      // m out from the post

// Along the terrorist's line (z = `distance`): paving from just short of the cover walls to
// the kerb, the carriageway beyond it and a narrow pavement before the house fronts, all
// flat strips a hair over the ground. Walkers crossing nearer get a footpath of their own.
std::vector<json> Street(const LevelPlan& plan) {
    const float distance = plan.terrorist.path.front().z;
    const float length = 2 * kStreetHalfLength;
    const Vec paving{0.8f, 0.78f, 0.74f};
    std::vector<json> street{Scenery("Pavement", {0, 0.02f, distance - 1.15f},
                                     {length, 0.04f, 7.3f}, paving, "textures/pavement"),
                             Scenery("Road", {0, 0.01f, distance + 5.5f}, {length, 0.02f, 6},
                                     {1, 1, 1}, "textures/road"),
                             Scenery("FarPavement", {0, 0.02f, distance + 9.5f}, {length, 0.04f, 2},
                                     paving, "textures/pavement")};
    // A side road from below the post out to the paving, off the line of fire to the left.
    const float sideRoad = distance - 4.8f - kSideRoadStart;
    json side = Scenery("SideRoad", {kSideRoadX, 0.01f, kSideRoadStart + sideRoad / 2},
                        {sideRoad, 0.02f, 6}, {1, 1, 1}, "textures/road");
    side["rotation"] = Array({0, 90, 0});
    street.push_back(side);
    for (size_t i = 0; i < plan.civilians.size(); ++i) {
        const std::vector<Vec>& path = plan.civilians[i].path;
        const float z = path.front().z;
        if (z < distance - 5) {
            const float left = std::min(path.front().x, path.back().x) - 3;
            const float right = std::max(path.front().x, path.back().x) + 3;
            street.push_back(Scenery("Footpath" + std::to_string(i), {(left + right) / 2, 0.02f, z},
                                     {right - left, 0.04f, 2.4f}, {0.62f, 0.57f, 0.48f},
                                     "textures/pavement"));
        }
    }
    return street;
}

// Street furniture beyond the walkers, so it never stands between the post and a walker:
// lamp posts on the far pavement, trees in the gaps between the houses, two cars parked in
// the far lane.
std::vector<json> Props(int slot, float distance) {
    std::vector<json> props;
    const Vec iron{0.18f, 0.19f, 0.2f};
    for (const float x : {-20.5f, -4.5f, 11.5f}) {
        const std::string name = "Lamp" + std::to_string(props.size() / 2);
        props.push_back(Scenery(name, {x, 2.25f, distance + 9.3f}, {0.14f, 2.25f, 0.14f}, iron, "",
                                "cylinder"));
        props.push_back(Scenery(name + "Head", {x, 4.55f, distance + 9.1f}, {0.35f, 0.16f, 0.6f},
                                {0.95f, 0.9f, 0.7f}));
    }
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tree" + std::to_string(i);
        const float x = -16.0f + 16 * i;
        const float crown = 3 + 0.5f * ((slot + i) % 3);
        props.push_back(Scenery(name, {x, 1.2f, distance + 12}, {0.32f, 1.2f, 0.32f},
                                {0.36f, 0.26f, 0.18f}, "", "cylinder"));
        props.push_back(Scenery(
            name + "Crown", {x, 2.2f + crown / 2, distance + 12}, {crown, crown * 1.1f, crown},
            {0.26f + 0.04f * i, 0.42f + 0.03f * (slot % 3), 0.2f}, "", "sphere"));
    }
    for (int i = 0; i < 2; ++i) {
        const std::string name = "Car" + std::to_string(i);
        const float x = -26.0f + 9 * ((slot + 2 * i) % 3) + 30 * i;
        const Vec paint = kCarColors[(slot + 3 * i) % std::size(kCarColors)];
        const float z = distance + 7.4f;
        props.push_back(
            Scenery(name + "Wheels", {x, 0.3f, z}, {3.4f, 0.6f, 1.7f}, {0.08f, 0.08f, 0.09f}));
        props.push_back(Scenery(name, {x, 0.75f, z}, {4.2f, 0.6f, 1.8f}, paint));
        props.push_back(Scenery(name + "Cabin", {x - 0.3f, 1.3f, z}, {2.2f, 0.55f, 1.6f},
                                {0.2f, 0.24f, 0.28f}));
    }
    return props;
}

// Far blocks on the horizon beyond every level's houses, pale in the haze.
json Skyline() {
    json skyline = Object("Skyline");
    json blocks = json::array();
    for (int i = 0; i < 16; ++i) {
        const unsigned hash = (static_cast<unsigned>(i) * 2654435761u) >> 20;
        const float width = 14 + static_cast<float>(hash % 16);
        const float height = 8 + static_cast<float>((hash >> 4) % 16);
        const float x = -190 + 25.0f * i;
        const float z = 255 + static_cast<float>((hash >> 2) % 25);
        const float shade = 0.5f + 0.02f * static_cast<float>(i % 4);
        blocks.push_back(Scenery("Block" + std::to_string(i), {x, height / 2, z},
                                 {width, height, 12}, {shade, shade + 0.04f, shade + 0.1f}));
    }
    skyline["children"] = blocks;
    return skyline;
}

// ---- the settings ------------------------------------------------------------------------

// Where a level plays. The campaign walks from the town street through the market square and
// the harbour to the roofs at dusk, four levels each (the last three on the roofs); the timed
// levels replay the first slots, and with them their settings.
enum class Setting { Town, Market, Harbour, Rooftops };

Setting SettingOf(int slot) {
    constexpr Setting kBySlot[kSlots] = {Setting::Town,     Setting::Town,     Setting::Town,
                                         Setting::Town,     Setting::Market,   Setting::Market,
                                         Setting::Market,   Setting::Market,   Setting::Harbour,
                                         Setting::Harbour,  Setting::Harbour,  Setting::Harbour,
                                         Setting::Rooftops, Setting::Rooftops, Setting::Rooftops};
    return kBySlot[slot];
}

// The light and air of a setting: the town's clear day, the market's warm noon, the harbour's
// sea haze and the roofs' low orange sun under a violet sky.
json SettingLook(Setting setting) {
    switch (setting) {
        case Setting::Town:
            return json{{"type", "LevelLook"}};
        case Setting::Market:
            return json{{"type", "LevelLook"},
                        {"ambientLight", Array({0.5f, 0.48f, 0.45f})},
                        {"skyTopColor", Array({0.2f, 0.46f, 0.86f})},
                        {"skyHorizonColor", Array({0.82f, 0.86f, 0.9f})},
                        {"fogColor", Array({0.8f, 0.82f, 0.84f})},
                        {"fogDensity", 0.004f},
                        {"sunRotation", Array({58, -60, 0})},
                        {"sunColor", Array({1, 0.96f, 0.86f})},
                        {"sunIntensity", 1.2f}};
        case Setting::Harbour:
            return json{{"type", "LevelLook"},
                        {"ambientLight", Array({0.46f, 0.5f, 0.55f})},
                        {"skyTopColor", Array({0.32f, 0.5f, 0.72f})},
                        {"skyHorizonColor", Array({0.8f, 0.86f, 0.9f})},
                        {"fogColor", Array({0.76f, 0.81f, 0.86f})},
                        {"fogDensity", 0.0045f},
                        {"sunRotation", Array({45, 25, 0})},
                        {"sunColor", Array({0.96f, 0.96f, 0.94f})},
                        {"sunIntensity", 1.0f}};
        case Setting::Rooftops:
            return json{{"type", "LevelLook"},
                        {"ambientLight", Array({0.4f, 0.33f, 0.4f})},
                        {"skyTopColor", Array({0.17f, 0.15f, 0.36f})},
                        {"skyHorizonColor", Array({0.98f, 0.56f, 0.3f})},
                        {"fogColor", Array({0.66f, 0.46f, 0.42f})},
                        {"fogDensity", 0.0045f},
                        {"sunRotation", Array({12, 55, 0})},
                        {"sunColor", Array({1, 0.6f, 0.34f})},
                        {"sunIntensity", 1.0f}};
    }
    return json{{"type", "LevelLook"}};
}

// A flat strip a hair over the ground, for the eye: paving, quay, roof felt, water.
json Surface(const std::string& name, Vec centre, Vec size, Vec color,
             const std::string& texture = "") {
    return Scenery(name, {centre.x, 0.015f, centre.z}, {size.x, 0.03f, size.z}, color, texture);
}

// The cover walls each setting puts up where the plan stands them, the same solid in its own
// dress: the town's stone walls, the market's stacked crates, the harbour's containers seen
// end on, the roofs' brick stair-house walls.
std::vector<json> Cover(Setting setting, const std::vector<json>& walls) {
    std::vector<json> cover;
    for (json wall : walls) {
        json& mesh = wall["components"][0];
        const json position = wall["position"], size = wall["scale"];
        const std::string name = wall["name"];
        const Vec at{position[0], position[1], position[2]};
        const Vec extent{size[0], size[1], size[2]};
        if (setting == Setting::Market) {
            mesh["color"] = Array({0.62f, 0.45f, 0.27f});
            mesh.erase("texture");
            for (int i = 0; i < 2; ++i) {  // loose crates at the foot of the stack
                const float x = at.x + (i == 0 ? -0.8f : 0.7f);
                cover.push_back(Scenery(name + "Crate" + std::to_string(i),
                                        {x, 0.4f, at.z - extent.z / 2 - 0.45f}, {0.8f, 0.8f, 0.8f},
                                        {0.7f, 0.52f, 0.3f}));
            }
        } else if (setting == Setting::Harbour) {
            constexpr Vec kPaint[] = {
                {0.7f, 0.18f, 0.12f}, {0.15f, 0.35f, 0.6f}, {0.85f, 0.6f, 0.15f}};
            const Vec paint = kPaint[cover.size() % std::size(kPaint)];
            mesh["color"] = Array(paint);
            mesh.erase("texture");
            // The rest of the container, behind its end, a little lower so the end hides it.
            cover.push_back(Scenery(name + "Box", {at.x, at.y - 0.05f, at.z + 0.9f},
                                    {extent.x - 0.1f, extent.y - 0.1f, 1.5f},
                                    {paint.x * 0.8f, paint.y * 0.8f, paint.z * 0.8f}));
        } else if (setting == Setting::Rooftops) {
            mesh["color"] = Array({0.72f, 0.42f, 0.34f});
        }
        cover.push_back(wall);
    }
    return cover;
}

// The mark on the goal door: the door on the hideout's side where the terrorist's walk ends
// painted red, in a red frame, with a red board over it standing out of the wall so that it
// shows from the post too.
std::vector<json> GoalDoorMark(Vec goal, float wall) {
    const Vec red{0.9f, 0.06f, 0.05f};
    const float out = goal.x > 0 ? -1.0f : 1.0f;  // from the wall towards the walk
    return {Scenery("GoalDoor", {wall + out * 0.04f, 1.05f, goal.z}, {0.06f, 2.1f, 1.2f}, red),
            Scenery("GoalDoorFrame", {wall + out * 0.02f, 1.15f, goal.z}, {0.04f, 2.4f, 1.6f},
                    {0.98f, 0.92f, 0.9f}),
            Scenery("GoalMark", {wall + out * 0.45f, 2.75f, goal.z}, {0.8f, 0.6f, 0.08f}, red)};
}

// A market stall: a counter under a coloured awning on four posts, its wares on the counter.
std::vector<json> Stall(const std::string& name, Vec at, Vec awning, Vec wares) {
    const Vec wood{0.5f, 0.36f, 0.22f};
    std::vector<json> stall{
        Scenery(name, {at.x, 0.5f, at.z}, {2.6f, 1, 1.1f}, wood),
        Scenery(name + "Wares", {at.x, 1.1f, at.z}, {2.3f, 0.2f, 0.8f}, wares),
        Scenery(name + "Awning", {at.x, 2.5f, at.z - 0.2f}, {3, 0.12f, 1.9f}, awning)};
    for (const float dx : {-1.4f, 1.4f}) {
        for (const float dz : {-0.9f, 0.7f}) {
            stall.push_back(Scenery(name + "Post" + std::to_string(stall.size()),
                                    {at.x + dx, 1.25f, at.z + dz}, {0.08f, 2.5f, 0.08f}, wood));
        }
    }
    stall.back()["rotation"] = Array({0, 0, 0});
    stall[2]["rotation"] = Array({-8, 0, 0});  // the awning slopes down towards the buyers
    return stall;
}

// The market square: paving from well short of the walk to the houses round the square,
// a row of stalls and a fountain beyond the walkers, a clock tower over the far houses.
std::vector<json> Market(int slot, float distance) {
    std::vector<json> square{Surface("Square", {0, 0, distance + 2}, {90, 0, 30},
                                     {0.88f, 0.8f, 0.68f}, "textures/pavement")};
    constexpr Vec kAwnings[] = {{0.85f, 0.2f, 0.18f}, {0.2f, 0.55f, 0.3f},   {0.95f, 0.78f, 0.2f},
                                {0.2f, 0.4f, 0.75f},  {0.95f, 0.95f, 0.92f}, {0.9f, 0.45f, 0.15f}};
    constexpr Vec kWares[] = {
        {0.95f, 0.55f, 0.1f}, {0.4f, 0.7f, 0.2f}, {0.8f, 0.15f, 0.2f}, {0.9f, 0.85f, 0.4f}};
    for (int i = 0; i < 6; ++i) {
        Append(square, Stall("Stall" + std::to_string(i), {-27.5f + 11 * i, 0, distance + 9.5f},
                             kAwnings[(slot + i) % std::size(kAwnings)],
                             kWares[(slot + 2 * i) % std::size(kWares)]));
    }
    const Vec stone{0.78f, 0.75f, 0.7f};
    square.push_back(
        Scenery("Fountain", {-4, 0.35f, distance + 14}, {4, 0.35f, 4}, stone, "", "cylinder"));
    square.push_back(Scenery("FountainWater", {-4, 0.62f, distance + 14}, {3.5f, 0.05f, 3.5f},
                             {0.35f, 0.6f, 0.75f}, "", "cylinder"));
    square.push_back(Scenery("FountainColumn", {-4, 1.4f, distance + 14}, {0.5f, 1.4f, 0.5f}, stone,
                             "", "cylinder"));
    for (int i = 0; i < 5; ++i) {
        const float height = 9 + 3 * ((slot + i) % 2);
        Append(square,
               Building("House" + std::to_string(i), {-32 + 16.0f * i, 0, distance + 23},
                        {11, height, 8}, kHouseColors[(slot * 2 + i) % std::size(kHouseColors)]));
    }
    Append(square,
           Building("ClockTower", {6, 0, distance + 31}, {6, 12, 6}, {0.85f, 0.78f, 0.62f}));
    square.push_back(
        Scenery("ClockTowerTop", {6, 15.5f, distance + 31}, {4.5f, 6, 4.5f}, {0.5f, 0.28f, 0.22f}));
    square.push_back(Scenery("Clock", {6, 10.5f, distance + 27.9f}, {2.2f, 2.2f, 0.1f},
                             {0.96f, 0.95f, 0.9f}, "", "cylinder"));
    square.back()["rotation"] = Array({90, 0, 0});
    return square;
}

// A ship-to-shore crane on the quay: two legged frames, the beam over them and the boom
// reaching out over the water.
std::vector<json> Crane(const std::string& name, float x, float quay, Vec paint) {
    std::vector<json> crane;
    for (const float dx : {-4.0f, 4.0f}) {
        for (const float dz : {-3.0f, 3.0f}) {
            crane.push_back(Scenery(name + "Leg" + std::to_string(crane.size()),
                                    {x + dx, 10, quay + dz}, {0.7f, 20, 0.7f}, paint));
        }
    }
    crane.push_back(Scenery(name + "Beam", {x, 20.5f, quay}, {9.5f, 1.2f, 7}, paint));
    crane.push_back(Scenery(name + "Boom", {x, 21.5f, quay + 14}, {1.6f, 1.2f, 38}, paint));
    crane.push_back(Scenery(name + "Cab", {x, 19, quay + 4.5f}, {2, 1.8f, 2}, {0.9f, 0.9f, 0.86f}));
    return crane;
}

// The harbour: a concrete quay along the walk, stacked containers, two cranes and a ship at
// the quay's edge, warehouses along the quay and open water beyond.
std::vector<json> Harbour(int slot, float distance) {
    const float edge = distance + 16;  // m, where the quay ends and the water begins
    std::vector<json> harbour{
        Surface("Quay", {0, 0, (edge + 3) / 2}, {110, 0, edge - 3}, {0.62f, 0.62f, 0.6f},
                "textures/pavement"),
        Scenery("QuayEdge", {0, 0.2f, edge}, {100, 0.4f, 0.5f}, {0.9f, 0.75f, 0.15f}),
        Scenery("Water", {0, 0.02f, edge + 80}, {500, 0.02f, 160}, {0.14f, 0.3f, 0.4f})};
    constexpr Vec kContainers[] = {{0.7f, 0.18f, 0.12f},  {0.15f, 0.35f, 0.6f},
                                   {0.85f, 0.6f, 0.15f},  {0.2f, 0.5f, 0.3f},
                                   {0.55f, 0.55f, 0.58f}, {0.8f, 0.35f, 0.15f}};
    for (int i = 0; i < 10; ++i) {
        const int stack = 1 + (slot + i) % 3;
        for (int level = 0; level < stack; ++level) {
            const std::string name = "Container" + std::to_string(i) + "_" + std::to_string(level);
            harbour.push_back(Scenery(
                name, {-36 + 8.0f * i, 1.3f + 2.6f * level, distance + 11}, {6, 2.55f, 2.4f},
                kContainers[(slot + 3 * i + level) % std::size(kContainers)]));
        }
    }
    Append(harbour, Crane("CraneA", -18, edge - 1, {0.9f, 0.7f, 0.1f}));
    Append(harbour, Crane("CraneB", 14, edge - 1, {0.75f, 0.2f, 0.15f}));
    harbour.push_back(Scenery("ShipHull", {-2, 2.5f, edge + 9}, {70, 6, 12}, {0.2f, 0.22f, 0.3f}));
    harbour.push_back(
        Scenery("ShipDeckhouse", {24, 9, edge + 9}, {10, 7, 10}, {0.92f, 0.92f, 0.9f}));
    for (int i = 0; i < 6; ++i) {  // stacks waiting on both sides, wide of every line of fire
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = distance * (0.3f + 0.2f * static_cast<float>(i / 2));
        for (int level = 0; level < 1 + i % 2; ++level) {
            harbour.push_back(
                Scenery("SideStack" + std::to_string(i) + "_" + std::to_string(level),
                        {side * 40, 1.3f + 2.6f * level, z}, {2.4f, 2.55f, 6},
                        kContainers[(slot + i + 2 * level) % std::size(kContainers)]));
        }
    }
    for (const float x : {-50.0f, 50.0f}) {  // warehouses at both ends of the quay
        harbour.push_back(Solid(x < 0 ? "WarehouseLeft" : "WarehouseRight", {x, 4, distance + 4},
                                {16, 8, 12}, {0.6f, 0.64f, 0.66f}, "textures/facade_2floors"));
    }
    for (int i = 0; i < 6; ++i) {  // bollards along the quay's edge
        harbour.push_back(Scenery("Bollard" + std::to_string(i),
                                  {-30 + 12.0f * i, 0.4f, edge - 0.6f}, {0.4f, 0.4f, 0.4f},
                                  {0.15f, 0.15f, 0.16f}, "", "cylinder"));
    }
    return harbour;
}

// The roofs at dusk: the walk crosses a wide flat roof of felt behind a low parapet, with
// stair huts, water tanks, vents and aerials about it, lower roofs between it and the post,
// and the tall blocks of the district rising behind it with their windows lit.
std::vector<json> Rooftops(int slot, float distance) {
    const Vec felt{0.32f, 0.3f, 0.3f};
    std::vector<json> roofs{
        Surface("Roof", {0, 0, distance + 2}, {90, 0, 20}, felt),
        Surface("LowerRoofs", {0, 0, distance / 2 - 4}, {90, 0, distance - 14},
                {0.42f, 0.38f, 0.36f}),
        Scenery("Parapet", {0, 0.3f, distance - 8}, {90, 0.6f, 0.35f}, {0.62f, 0.5f, 0.44f}),
        Scenery("FarParapet", {0, 0.3f, distance + 12}, {90, 0.6f, 0.35f}, {0.62f, 0.5f, 0.44f})};
    for (int i = 0; i < 4; ++i) {  // lower roofs' parapets, all below any line of sight
        roofs.push_back(Scenery("LowParapet" + std::to_string(i),
                                {0, 0.2f, 8 + distance * 0.18f * i}, {90, 0.4f, 0.3f},
                                {0.55f, 0.46f, 0.42f}));
    }
    const Vec metal{0.45f, 0.46f, 0.48f};
    for (int i = 0; i < 3; ++i) {
        const float x = -30.0f + 30 * i;
        const std::string name = "Tank" + std::to_string(i);
        for (const float dx : {-0.8f, 0.8f}) {
            roofs.push_back(Scenery(name + "Leg" + std::to_string(roofs.size()),
                                    {x + dx, 1, distance + 10}, {0.15f, 2, 0.15f}, metal));
        }
        roofs.push_back(Scenery(name, {x, 3.2f, distance + 10}, {2.4f, 1.3f, 2.4f},
                                {0.5f, 0.36f, 0.26f}, "", "cylinder"));
        roofs.push_back(Scenery("Vent" + std::to_string(i), {x + 12, 0.6f, distance + 9},
                                {1.6f, 1.2f, 1.2f}, metal));
        roofs.push_back(Scenery("Aerial" + std::to_string(i), {x + 6, 4, distance + 11},
                                {0.06f, 8, 0.06f}, {0.2f, 0.2f, 0.22f}));
    }
    // Blocks rising on both sides of the lower roofs, well wide of every line of fire.
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = distance * (0.25f + 0.25f * static_cast<float>(i / 2));
        Append(roofs, Building("SideBlock" + std::to_string(i), {side * 42, 0, z},
                               {12, 9.0f + 3 * ((slot + i) % 2), 12},
                               kHouseColors[(slot + 3 * i) % std::size(kHouseColors)]));
    }
    for (int i = 0; i < 6; ++i) {
        const float height = 14 + 4 * ((slot + i) % 3);
        Append(roofs,
               Building("Block" + std::to_string(i), {-40 + 16.0f * i, 0, distance + 22},
                        {12, height, 10}, kHouseColors[(slot + 2 * i) % std::size(kHouseColors)]));
    }
    return roofs;
}

// What stands round the walk in each setting, beyond the walkers and out of the line of fire.
std::vector<json> Surroundings(Setting setting, int slot, const LevelPlan& plan) {
    const float distance = plan.terrorist.path.front().z;
    switch (setting) {
        case Setting::Town: {
            std::vector<json> town;
            // Houses along the far side of the street.
            for (int i = 0; i < 4; ++i) {
                const float height = 6 + 3 * ((slot + i) % 3);
                Append(town, Building("House" + std::to_string(i),
                                      {-24 + 16.0f * i, 0, distance + 14}, {10, height, 8},
                                      kHouseColors[(slot * 3 + i) % std::size(kHouseColors)]));
            }
            Append(town, Street(plan));
            Append(town, Props(slot, distance));
            return town;
        }
        case Setting::Market:
            return Market(slot, distance);
        case Setting::Harbour:
            return Harbour(slot, distance);
        case Setting::Rooftops:
            return Rooftops(slot, distance);
    }
    return {};
}

// The camera behind the panels once the post is put away at the end of a level: high over the
// street 40 m short of the terrorist's walk and looking down on it, so the walk, the hideout
// and the houses beyond fill the picture at every distance, clear of the haze.
json Overview(const LevelPlan& plan) {
    const float distance = plan.terrorist.path.front().z;
    const float middle = (plan.terrorist.path.front().x + plan.terrorist.path.back().x) / 2;
    const Vec eye{middle * 0.5f, 20, distance - 40};
    const Vec target{middle, 2, distance + 4};
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    constexpr float kDegrees = 180 / 3.14159265f;
    json overview = Object("Overview", eye);
    overview["rotation"] =
        Array({-std::atan2(dy, std::hypot(dx, dz)) * kDegrees, std::atan2(dx, dz) * kDegrees, 0});
    overview["components"] = json::array(
        {json{{"type", "Camera"}, {"fieldOfView", 60}, {"depth", -1}, {"farClipPlane", 1000}}});
    return overview;
}

// The bullet-follow camera of a level: its own view and ears (both off until a shot takes
// the view), a spot light that shines while it does, and its five presets, one object each so
// the preset list can name them.
// The bullet-follow camera, one for every level: it places itself at each shot. It stays on at
// the scene's root, so a designer or a scenario finds the one camera and its presets at once.
json ActionCamera() {
    const std::string path = "ActionCamera/";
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
              // A body 1.8 m tall fills about a quarter of the view at the hit, and the
              // followed bullet is trailed from 1.6 m.
              {"Length", 8},
              {"SpotLight", path + "Spot"},
              {"HaveAnotherTimeSytem", true}}});
    camera["children"] = children;
    return camera;
}

json Level(int slot) {
    const LevelPlan plan = Plan(slot);
    const Setting setting = SettingOf(slot);
    json level = Object("Level" + std::to_string(slot));
    level["active"] = false;
    level["components"] =
        json::array({json{{"type", "Qk_Environment"}, {"WindSpeed", Array(plan.wind)}},
                     json{{"type", "Qk_SniperManager"}}, SettingLook(setting)});
    json children = json::array();
    json terrorist{{"instance", "Terrorist"},
                   {"name", "Terrorist"},
                   {"position", Array(plan.terrorist.path.front())}};
    terrorist["components"] =
        json::array({Mover(plan.terrorist, "Once"),
                     json{{"type", "TimedLevelWalk"}, {"waypoints", Points(plan.timedPath)}},
                     Dress(true, slot * 8)});
    children.push_back(terrorist);
    json goal = Object("Goal", plan.goal);
    goal["tag"] = "Enter";
    goal["layer"] = kIgnoreRaycastLayer;
    goal["components"] = json::array(
        {json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Array({1, 3, 3})}}});
    children.push_back(goal);
    // The door the terrorist walks to, behind its goal zone, in a house of the setting.
    const float door = plan.goal.x + (plan.goal.x > 0 ? 4.0f : -4.0f);
    constexpr Vec kHideouts[] = {
        {0.72f, 0.5f, 0.36f}, {0.86f, 0.7f, 0.5f}, {0.56f, 0.6f, 0.62f}, {0.66f, 0.4f, 0.32f}};
    Append(children, Building("Hideout", {door, 0, plan.goal.z}, {5, 4, 6},
                              kHideouts[static_cast<int>(setting)]));
    Append(children, GoalDoorMark(plan.goal, door + (plan.goal.x > 0 ? -2.5f : 2.5f)));
    children.push_back(Overview(plan));
    for (size_t i = 0; i < plan.civilians.size(); ++i) {
        json civilian{{"instance", "Civilian"},
                      {"name", "Civilian" + std::to_string(i)},
                      {"position", Array(plan.civilians[i].path.front())}};
        civilian["components"] = json::array(
            {Mover(plan.civilians[i], "PingPong"), Dress(false, slot * 8 + 1 + unsigned(i))});
        children.push_back(civilian);
    }
    Append(children, Cover(setting, plan.cover));
    Append(children, Surroundings(setting, slot, plan));
    level["children"] = children;
    return level;
}

// ---- panels ------------------------------------------------------------------------------

// A call of the level run manager's `operation`.
json RunButton(const std::string& name, const std::string& caption, const std::string& operation,
               Vec position, Look look = Look::Secondary, Vec size = {220, 64}) {
    return PressButton(name, caption, Rect(kMiddle, position, size),
                       Call("GameManager", "GameManager", operation), look, 28);
}

json RunLabel(const std::string& name, const std::string& text, Vec position, Vec size,
              int fontSize = 28, const json& color = kWhite) {
    return Label(name, text, Rect(kMiddle, position, size), fontSize, color);
}

// A panel over the shaded level: a window of `size` behind its title and `items`, which stay
// the panel's own children so the level run finds them by their paths.
json RunPanel(const std::string& name, const std::string& title, bool open, Vec size, float titleY,
              std::vector<json> items) {
    json panel = Panel(name, open, kDim);
    json window = Window("", size);
    std::vector<json> children{window,
                               RunLabel("Title", title, {0, titleY}, {size.x - 40, 70}, 44)};
    for (json& item : items) {
        children.push_back(std::move(item));
    }
    AddChildren(panel, std::move(children));
    return panel;
}

json Canvas() {
    json canvas = Object("Canvas");
    canvas["components"] = json::array(
        {json{{"type", "Canvas"}, {"sortingOrder", 1}, {"referenceResolution", {1280, 720}}}});
    json pause = RunPanel("PausePanel", "PAUSED", false, {520, 440}, 160,
                          {RunButton("Resume", "RESUME", "Resume", {0, 80}, Look::Primary),
                           RunButton("Restart", "RESTART", "Restart", {0, 0}),
                           RunButton("Menu", "MENU", "MainMenu", {0, -80}),
                           optionsjson::OptionsButton("Canvas/", Rect(kMiddle, {0, -160}, {220, 64}))});
    json fail = RunPanel("FailPanel", "MISSION FAILED", false, {620, 380}, 125,
                         {RunLabel("Reason", "", {0, 55}, {560, 50}, 30, kAccent),
                          RunButton("Restart", "RESTART", "Restart", {0, -30}, Look::Primary),
                          RunButton("Menu", "MENU", "MainMenu", {0, -115})});
    json win = RunPanel("WinPanel", "MISSION COMPLETE", false, {800, 400}, 140,
                        {RunLabel("HeadShotLabel", "Head shot", {-120, 70}, {240, 40}, 28, kMuted),
                         RunLabel("HeadShot", "No", {120, 70}, {240, 40}, 30, kAccent),
                         RunLabel("ScoreLabel", "Score", {-120, 25}, {240, 40}, 28, kMuted),
                         RunLabel("Score", "0", {120, 25}, {240, 40}, 30, kAccent),
                         RunLabel("RewardLabel", "Reward", {-120, -20}, {240, 40}, 28, kMuted),
                         RunLabel("Reward", "0", {120, -20}, {240, 40}, 30, kAccent),
                         RunButton("Next", "NEXT", "Nextlevel", {0, -110}, Look::Primary),
                         RunButton("Restart", "RESTART", "Restart", {-245, -110}),
                         RunButton("Menu", "MENU", "MainMenu", {245, -110})});
    json objective = RunPanel("ObjectivePanel", "OBJECTIVE", true, {840, 380}, 130,
                              {RunLabel("Text", "", {0, 20}, {760, 140}),
                               RunButton("Go", "GO", "LetGo", {0, -120}, Look::Primary)});
    // Top left, below the corner banner's slot (320 x 50 from 8, 8 at every screen shape), so
    // neither hides the other; the clock at the top centre. Both are lifted over the scope
    // picture, so the countdown stays in sight while aiming, and step aside for the kill cam.
    json pauseButton =
        PressButton("PauseButton", "II", Rect({0, 1}, {56, -100}, {84, 56}),
                    Call("GameManager", "GameManager", "Pause"), Look::Secondary, 28);
    pauseButton["components"].push_back(json{{"type", "GuiOverlay"}});
    json clock = Label("Clock", "", Rect({0.5f, 1}, {0, -36}, {200, 50}), 34);
    clock["components"].push_back(json{{"type", "GuiOverlay"}});
    // The head-up display, hidden with the pause button whenever a panel opens: the frame
    // counter, which draws only when asked for (--fps). The rifle draws the rest.
    json crosshair = Group("Hud", Stretch());
    json frameCounter = Object("FrameCounter");
    frameCounter["components"] = json::array({json{{"type", "FramesPerSecond"}}});
    AddChildren(crosshair, {frameCounter});
    json touch = Group("TouchControls", Stretch());
    // Below the panels' windows, so the notice never covers the result it follows.
    json advertise = RunLabel("Advertise", "Advertisement...", {0, -250}, {500, 60}, 30);
    advertise["active"] = false;
    json alltext = Group("AllText", Stretch());
    canvas["children"] = json::array(
        {crosshair, pauseButton, clock, touch, alltext, pause, fail, win, objective, advertise});
    canvas["children"].push_back(optionsjson::OptionsScreen("Canvas/"));  // over every panel
    return canvas;
}

json GameManager() {
    json manager = Object("GameManager");
    json players = json::array(), levels = json::array(), messages = json::array();
    json clocks = json::array(), timedMessages = json::array();
    for (int slot = 0; slot < kSlots; ++slot) {
        players.push_back("Player" + std::to_string(slot));
        levels.push_back("Level" + std::to_string(slot));
        const LevelPlan plan = Plan(slot);
        messages.push_back(plan.objective);
        const bool timed = slot < kTimedSlots;
        clocks.push_back(timed ? plan.timedSeconds : 0);
        timedMessages.push_back(timed ? plan.timedObjective : "");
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
                          {"click", "sounds/click"},
                          {"objectivemessage", messages},
                          {"objective", canvas + "ObjectivePanel/Text"},
                          {"alltext", canvas + "AllText"},
                          {"Advertise", canvas + "Advertise"},
                          {"timedseconds", clocks},
                          {"timedobjectivemessage", timedMessages},
                          {"failreason", canvas + "FailPanel/Reason"}}});
    return manager;
}

json Scene() {
    json objects = json::array();
    json look = Object("Look");
    // A light haze: the farthest level's houses still show their windows through the scope,
    // the skyline beyond them fades into the sky.
    look["components"] = json::array({json{{"type", "RenderSettings"}, {"fogDensity", 0.005f}}});
    json sun = Object("Sun");
    sun["rotation"] = Array({40, -30, 0});
    sun["components"] = json::array({json{{"type", "Light"},
                                          {"lightType", "Directional"},
                                          {"color", Array({1, 0.95f, 0.85f})},
                                          {"intensity", 1.1f}}});
    objects.push_back(look);
    objects.push_back(sun);
    objects.push_back(
        Solid("Ground", {0, -0.5f, 90}, {400, 1, 400}, {0.46f, 0.52f, 0.34f}, "textures/field"));
    objects.push_back(Skyline());
    // The post: a roof the sniper lies on, the street ahead.
    Append(objects, Building("PostTower", {0, 0, -3}, {6, 8, 6}, {0.7f, 0.66f, 0.6f}));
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
    objects.push_back(ActionCamera());
    objects.push_back(Canvas());
    objects.push_back(GameManager());
    return json{{"objects", objects}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: longshot_make_scenes ASSETS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    for (const json& clip : RifleClips()) {
        Write(assets / "animations" / (clip["name"].get<std::string>() + ".json"), clip, kTool);
    }
    for (const json& clip : CharacterClips()) {
        const std::string name = clip["name"];
        Write(assets / "animations" / ((name == "Death" ? "TerroristDeath" : name) + ".json"), clip,
              kTool);
    }
    Write(assets / "templates/SniperPost.json", SniperPost(), kTool);
    Write(assets / "templates/Barret.json", Rifle("Barret", true), kTool);
    Write(assets / "templates/Blast.json", Rifle("Blast", false), kTool);
    Write(assets / "templates/Bullet.json", Bullet(), kTool);
    Write(assets / "templates/Shell.json", Shell(), kTool);
    Write(assets / "animations/Flash.json", FlashClip(), kTool);
    Write(assets / "animations/Turn.json", TurnClip(), kTool);  // the menu's rifles on show
    Write(assets / "templates/MuzzleFlash.json", MuzzleFlash(), kTool);
    Write(assets / "animations/Burst.json", BurstClip(), kTool);
    Write(assets / "templates/Blood.json", Burst("Blood", 2, 0.12f, {0.55f, 0.04f, 0.04f}, true),
          kTool);
    Write(assets / "templates/BloodTrail.json", BloodTrail(), kTool);
    Write(assets / "templates/DustPuff.json",
          Burst("DustPuff", 4, 0.3f, {0.72f, 0.68f, 0.6f}, false), kTool);
    Write(assets / "templates/BulletHole.json", BulletHole(), kTool);
    Write(assets / "templates/Terrorist.json", Terrorist(), kTool);
    Write(assets / "templates/Civilian.json", Civilian(), kTool);
    Write(assets / "scenes/GamePlay.json", Scene(), kTool);
    CheckScenes(assets, {"scenes/GamePlay.json"}, kTool);
    return 0;
}
