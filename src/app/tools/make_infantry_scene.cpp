// Writes the soldier's training ground (assets/scenes/Infantry.json) and the clips its body
// plays (assets/animations/Soldier*.json).
// Usage: longshot_make_infantry_scene ASSETS_FOLDER
//
// The soldier starts at the origin looking along +z; every station of the course lies ahead of
// it within 40 m, left to right: the dark hangar, the stairs, the low passage, the prone gap,
// the steep ramp, the crates, the watchtower with its ladder and the ferry between two decks;
// the armory stands in the middle, the firing range it leads to far behind it.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/InfantryHudJson.h"
#include "app/tools/InfantryWeaponsJson.h"
#include "app/tools/OptionsJson.h"
#include "app/tools/SceneCheck.h"
#include "app/tools/WidgetJson.h"

using namespace scenejson;

namespace {

constexpr const char* kTool = "longshot_make_infantry_scene";
constexpr int kIgnoreRaycastLayer = 2;  // zones that must not stop bullets

// The soldier's capsule: its origin at the feet, its eyes at the top.
constexpr float kStandingHeight = 1.8f;  // m
constexpr float kCapsuleRadius = 0.4f;   // m
constexpr float kStepOffset = 0.4f;      // m, the stairs' steps stay under it
constexpr float kSlopeLimit = 45;        // degrees, the ramp is steeper
constexpr float kCrouchHeight = 1.5f;    // m, the motor's default crouched height
constexpr float kProneHeight = 0.7f;     // m, the motor's default prone height
constexpr float kStanceSmooth = 0.12f;   // s: a physics step's share of a stance change is dt / it

constexpr float kDegrees = 180 / 3.14159265f;

constexpr const char* kMenu = "Canvas";  // the level's in-game menu sits on its canvas

// ---- pieces ------------------------------------------------------------------------------

json Renderer(const std::string& shape, Vec color, bool shadows = true) {
    json look{{"type", "MeshRenderer"}, {"mesh", shape}, {"color", Array(color)}};
    if (!shadows) {
        look["castShadows"] = false;
    }
    return look;
}

// A solid box of the course: `size` metres centred on `position`, turned by `rotation`
// (degrees), drawn in `color` with an optional picture.
json Block(const std::string& name, Vec position, Vec size, Vec color,
           const std::string& texture = "", Vec rotation = {}) {
    json block = Object(name, position);
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
        block["rotation"] = Array(rotation);
    }
    block["scale"] = Array(size);
    json look = Renderer("box", color);
    if (!texture.empty()) {
        look["texture"] = texture;
    }
    block["components"] = json::array({look, json{{"type", "BoxCollider"}}});
    return block;
}

// A piece only for the eye: no collider, no shadow.
json Trim(const std::string& name, Vec position, Vec size, Vec color,
          const std::string& shape = "box") {
    json trim = Object(name, position);
    trim["scale"] = Array(size);
    trim["components"] = json::array({Renderer(shape, color, false)});
    return trim;
}

// A box the standing feet rest on: from the ground up to `top`.
json Pillar(const std::string& name, float x, float z, Vec footprint, float top, Vec color,
            const std::string& texture = "") {
    return Block(name, {x, top / 2, z}, {footprint.x, top, footprint.z}, color, texture);
}

// A trigger volume on the layer bullets pass through.
json Zone(const std::string& name, Vec position, Vec size) {
    json zone = Object(name, position);
    zone["layer"] = kIgnoreRaycastLayer;
    zone["components"] =
        json::array({json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Array(size)}}});
    return zone;
}

json Station(const std::string& name, std::vector<json> children, Vec position = {}) {
    json group = Object(name, position);
    group["children"] = json::array();
    for (json& child : children) {
        group["children"].push_back(std::move(child));
    }
    return group;
}

// The station's name floating over it, drawn by DrawPlayerName from the object's own name.
json Sign(const std::string& text, Vec position) {
    json sign = Object(text, position);
    sign["components"] = json::array(
        {json{{"type", "DrawPlayerName"},
              {"guiSKin", {{"label", {{"fontSize", 22}, {"shadowColor", Rgba(0, 0, 0, 0.8f)}}}}}}});
    return sign;
}

// ---- colours -----------------------------------------------------------------------------

constexpr Vec kConcrete{0.72f, 0.7f, 0.66f};
constexpr Vec kDarkConcrete{0.5f, 0.5f, 0.48f};
constexpr Vec kTimber{0.55f, 0.4f, 0.26f};
constexpr Vec kDarkTimber{0.36f, 0.26f, 0.17f};
constexpr Vec kSteel{0.38f, 0.42f, 0.46f};
constexpr Vec kOlive{0.4f, 0.44f, 0.3f};
constexpr Vec kSignal{0.95f, 0.62f, 0.15f};

// ---- the stations ------------------------------------------------------------------------

// A flight of `steps` steps of 0.25 m, each under the capsule's step offset, rising along
// `yaw` (degrees about y; 0 rises along +z) from its first riser at `foot`. The soldier walks
// up a slope laid over the steps' noses (27 degrees, hidden): the capsule stops at a riser
// when the motor's push-down (its step offset, every physics step) goes with the climb, so
// the steps are for the eye and the slope carries the feet.
json Flight(const std::string& name, Vec foot, float yaw, int steps, float width) {
    constexpr float kRise = 0.25f, kRun = 0.5f;
    static_assert(kRise < kStepOffset);
    json flight = Object(name, foot);
    flight["rotation"] = Array({0, yaw, 0});
    std::vector<json> parts;
    for (int i = 0; i < steps; ++i) {
        json step = Trim("Step" + std::to_string(i), {0, kRise * (i + 1) / 2, kRun * (i + 0.5f)},
                         {width, kRise * (i + 1), kRun}, kConcrete);
        step["components"][0]["texture"] = "textures/stonework";
        step["components"][0].erase("castShadows");  // solid steps cast their shadow
        parts.push_back(step);
    }
    const float top = kRise * steps, run = kRun * steps;
    json slope = Object("Slope", {0, top / 2, run / 2});
    slope["rotation"] = Array({-std::atan2(top, run) * kDegrees, 0, 0});
    slope["scale"] = Array({width, 0.05f, std::hypot(run, top)});
    slope["components"] = json::array({json{{"type", "BoxCollider"}}});
    parts.push_back(slope);
    flight["children"] = json::array();
    for (json& part : parts) {
        flight["children"].push_back(std::move(part));
    }
    return flight;
}

// Six steps up to a landing 1.5 m high.
json Stairs(float x, float z) {
    constexpr int kSteps = 6;
    constexpr float kWidth = 3, kTop = 0.25f * kSteps, kRun = 0.5f * kSteps;
    return Station("Stairs", {Flight("Flight", {x, 0, z - 0.25f}, 0, kSteps, kWidth),
                              Pillar("Landing", x, z - 0.25f + kRun + 1.5f, {kWidth, 0, 3}, kTop,
                                     kDarkConcrete, "textures/stonework"),
                              Sign("STAIRS", {x, kTop + 2.2f, z + 2})});
}

// A tunnel 4 m long along z: two walls `top` high, `inner` apart, under a roof whose underside
// hangs at `ceiling`, a signal stripe on its front edge, and its sign above.
struct Tunnel {
    const char* name;
    const char* sign;
    float ceiling, top, inner;  // m
    Vec wall, roof;
    const char* texture;  // of walls and roof; empty: plain
};

json Passage(const Tunnel& tunnel, float x, float z) {
    constexpr float kLength = 4, kWall = 0.4f;
    const float zc = z + kLength / 2;
    const float wallX = tunnel.inner / 2 + kWall / 2;
    const float roof = tunnel.top - tunnel.ceiling;
    return Station(tunnel.name,
                   {Block("LeftWall", {x - wallX, tunnel.top / 2, zc}, {kWall, tunnel.top, kLength},
                          tunnel.wall, tunnel.texture),
                    Block("RightWall", {x + wallX, tunnel.top / 2, zc},
                          {kWall, tunnel.top, kLength}, tunnel.wall, tunnel.texture),
                    Block("Roof", {x, tunnel.ceiling + roof / 2, zc},
                          {tunnel.inner + 2 * kWall, roof, kLength}, tunnel.roof, tunnel.texture),
                    Trim("Stripe", {x, tunnel.ceiling - 0.02f, z - 0.01f},
                         {tunnel.inner, 0.08f, 0.04f}, kSignal),
                    Sign(tunnel.sign, {x, tunnel.top + 1.6f, zc})});
}

// Its ceiling hangs between the crouched and the standing height: the soldier passes it
// crouched (C) and cannot stand up inside.
constexpr Tunnel kLowPassage{"LowPassage", "CROUCH (C)", 1.65f,         2.4f,
                             1.8f,         kConcrete,    kDarkConcrete, "textures/stonework"};
static_assert(kLowPassage.ceiling > kCrouchHeight + 0.1f && kLowPassage.ceiling < kStandingHeight);

// A slot under a slab, high enough only for the prone soldier (Z).
constexpr Tunnel kProneGap{"ProneGap", "PRONE (Z)", 0.95f, 1.5f, 2.2f, kTimber, kDarkTimber, ""};
static_assert(kProneGap.ceiling > kProneHeight + 0.1f && kProneGap.ceiling < kCrouchHeight);

// A slab rising away from the start at 55 degrees, steeper than the capsule's slope limit: a
// soldier put on it slides back down with no input.
json Ramp(float x, float z) {
    constexpr float kAngle = 55;  // degrees
    static_assert(kAngle > kSlopeLimit + 5);
    constexpr float kLength = 7, kThickness = 0.4f;
    const float rise = kLength * std::sin(kAngle / kDegrees);
    const float run = kLength * std::cos(kAngle / kDegrees);
    return Station("Ramp", {Block("Slope", {x, rise / 2, z + run / 2}, {3, kThickness, kLength},
                                  kSteel, "", {-kAngle, 0, 0}),
                            Pillar("Back", x, z + run + 0.3f, {3, 0, 0.6f}, rise, kDarkConcrete),
                            Sign("STEEP RAMP", {x, rise + 1.5f, z + run / 2})});
}

// Loose boxes the soldier shoves by walking into them.
json Crates(float x, float z) {
    std::vector<json> parts;
    const Vec places[] = {
        {0, 0, 0}, {1.4f, 0, 0.3f}, {-1.3f, 0, 1.1f}, {0.6f, 0, 2.1f}, {2.0f, 0, 1.9f}};
    int index = 0;
    for (const Vec place : places) {
        const float size = index % 2 == 0 ? 0.8f : 0.6f;
        json crate =
            Block("Crate" + std::to_string(index++), {x + place.x, size / 2 + 0.01f, z + place.z},
                  {size, size, size}, kTimber);
        crate["components"].push_back(json{{"type", "Rigidbody"}, {"mass", 15}, {"drag", 0.5f}});
        parts.push_back(crate);
    }
    parts.push_back(Sign("CRATES", {x + 0.4f, 2.4f, z + 1}));
    return Station("Crates", std::move(parts));
}

// A deck 6 m up on four posts; the ladder runs up the face towards the start, the far edge is
// open to walk off. The ladder's board is flush with the deck's front edge, so a soldier at the
// top loses the board in front of him and steps straight onto the deck.
json Watchtower(float x, float z) {
    constexpr float kDeck = 6, kSize = 4;
    const float front = z - kSize / 2;
    std::vector<json> parts;
    parts.push_back(Block("Deck", {x, kDeck - 0.15f, z}, {kSize, 0.3f, kSize}, kTimber));
    for (const float dx : {-1.0f, 1.0f}) {
        for (const float dz : {-1.0f, 1.0f}) {
            parts.push_back(Block(
                "Post" + std::to_string(parts.size()),
                {x + dx * (kSize / 2 - 0.2f), (kDeck - 0.3f) / 2, z + dz * (kSize / 2 - 0.2f)},
                {0.3f, kDeck - 0.3f, 0.3f}, kDarkTimber));
        }
        parts.push_back(Block(dx < 0 ? "LeftRail" : "RightRail",
                              {x + dx * (kSize / 2 - 0.05f), kDeck + 0.5f, z}, {0.1f, 1, kSize},
                              kDarkTimber));
    }
    constexpr float kBoardDepth = 0.1f;
    parts.push_back(Block("LadderBoard", {x, kDeck / 2, front + kBoardDepth / 2},
                          {1.2f, kDeck, kBoardDepth}, kDarkTimber));
    for (int rung = 0; rung < 20; ++rung) {
        parts.push_back(Trim("Rung" + std::to_string(rung), {x, 0.3f * (rung + 1), front - 0.03f},
                             {1.1f, 0.06f, 0.06f}, kSteel));
    }
    // The volume reaches out less than a capsule radius from the board, so a soldier it latches
    // has the board within the ladder's look ahead and keeps hold of it.
    constexpr float zoneDepth = 0.3f;
    static_assert(zoneDepth < kCapsuleRadius);
    json ladder = Zone("Ladder", {x, kDeck / 2, front - zoneDepth / 2}, {1.2f, kDeck, zoneDepth});
    ladder["components"].push_back(json{{"type", "Ladder"},
                                        {"ladderBottom", "Course/Watchtower/Ladder/Bottom"},
                                        {"ladderTop", "Course/Watchtower/Ladder/Top"}});
    ladder["children"] =
        json::array({Object("Bottom", {0, -kDeck / 2, 0}), Object("Top", {0, kDeck / 2, 0})});
    parts.push_back(ladder);
    parts.push_back(Sign("LADDER", {x, kDeck + 2.5f, z}));
    return Station("Watchtower", std::move(parts));
}

// Two decks a metre high with a trench between them, and a raft that crosses it to and fro,
// turning round at each end: it carries the soldier and turns it with it.
json Ferry(float x, float z) {
    constexpr float kDeckTop = 1, kDeckSize = 6, kCrossing = 10, kRaft = 3.6f;
    const float nearZ = z, farZ = z + kDeckSize + kCrossing;
    std::vector<json> parts;
    parts.push_back(Pillar("NearDeck", x, nearZ, {kDeckSize, 0, kDeckSize}, kDeckTop, kConcrete,
                           "textures/pavement"));
    parts.push_back(Pillar("FarDeck", x, farZ, {kDeckSize, 0, kDeckSize}, kDeckTop, kConcrete,
                           "textures/pavement"));
    // Up to the near deck from the start's side.
    parts.push_back(Flight("Steps", {x - kDeckSize / 2 - 2, 0, nearZ}, 90, 4, 2));
    const float from = nearZ + kDeckSize / 2 + kRaft / 2 + 0.05f;
    const float to = farZ - kDeckSize / 2 - kRaft / 2 - 0.05f;
    json raft = Block("Raft", {x, kDeckTop - 0.15f, from}, {kRaft, 0.3f, kRaft}, kSignal);
    raft["components"].push_back(
        json{{"type", "PathMover"},
             {"waypoints",
              json::array({Array({x, kDeckTop - 0.15f, from}), Array({x, kDeckTop - 0.15f, to})})},
             {"speed", 1.2f},
             {"mode", "PingPong"},
             {"turnSpeed", 45},
             {"walkClip", ""}});
    parts.push_back(raft);
    parts.push_back(Trim("Water", {x, 0.02f, (from + to) / 2}, {kDeckSize, 0.04f, kCrossing},
                         {0.2f, 0.35f, 0.45f}));
    parts.push_back(Sign("FERRY", {x, 3.5f, nearZ}));
    return Station("Ferry", std::move(parts));
}

// A closed shed with a door towards the start and no window: dark inside, where the
// flashlight (G) shows the way past a few obstacles.
json Hangar(float x, float z) {
    constexpr float kWidth = 14, kDepth = 12, kHeight = 6, kWall = 0.4f, kDoor = 3.6f;
    const float front = z - kDepth / 2;
    const Vec wall{0.3f, 0.34f, 0.3f};
    const float side = (kWidth - kDoor) / 2;
    std::vector<json> parts{
        Block("FrontLeft", {x - kDoor / 2 - side / 2, kHeight / 2, front}, {side, kHeight, kWall},
              wall),
        Block("FrontRight", {x + kDoor / 2 + side / 2, kHeight / 2, front}, {side, kHeight, kWall},
              wall),
        Block("Lintel", {x, kHeight - 0.9f, front}, {kDoor, 1.8f, kWall}, wall),
        Block("Back", {x, kHeight / 2, z + kDepth / 2}, {kWidth, kHeight, kWall}, wall),
        Block("LeftSide", {x - kWidth / 2, kHeight / 2, z}, {kWall, kHeight, kDepth}, wall),
        Block("RightSide", {x + kWidth / 2, kHeight / 2, z}, {kWall, kHeight, kDepth}, wall),
        Block("Roof", {x, kHeight + kWall / 2, z}, {kWidth + 0.6f, kWall, kDepth + 0.6f},
              {0.22f, 0.24f, 0.22f}),
        Block("Barrier0", {x - 3, 0.6f, z - 1}, {4, 1.2f, 0.5f}, kSteel),
        Block("Barrier1", {x + 3, 0.6f, z + 2}, {4, 1.2f, 0.5f}, kSteel),
        Block("Barrel", {x - 4, 0.6f, z + 4}, {0.8f, 1.2f, 0.8f}, {0.5f, 0.2f, 0.15f}),
        Trim("DoorFrame", {x, kHeight - 1.85f, front - kWall / 2 - 0.02f},
             {kDoor + 0.3f, 0.12f, 0.04f}, kSignal),
        Sign("DARK HANGAR (G: light)", {x, kHeight + 1.8f, front})};
    return Station("Hangar", std::move(parts));
}

// The armory: a bunker with its door towards the start. In the zone before the door F takes
// the soldier to the range behind it and ends the training.
json Armory(float x, float z, const std::string& teleportPoint, const std::string& weapons) {
    constexpr float kWidth = 8, kDepth = 6, kHeight = 3.5f;
    const float front = z - kDepth / 2;
    std::vector<json> parts{
        Block("Bunker", {x, kHeight / 2, z}, {kWidth, kHeight, kDepth}, kOlive,
              "textures/stonework"),
        Block("BunkerRoof", {x, kHeight + 0.2f, z}, {kWidth + 0.6f, 0.4f, kDepth + 0.6f},
              {0.28f, 0.3f, 0.22f}),
        Trim("Door", {x, 1.1f, front - 0.03f}, {1.6f, 2.2f, 0.06f}, {0.16f, 0.16f, 0.15f}),
        Trim("DoorLamp", {x, 2.5f, front - 0.08f}, {0.5f, 0.16f, 0.14f}, {1, 0.85f, 0.4f}),
        Sign("ARMORY (F)", {x, kHeight + 1.6f, front})};
    json zone = Zone("ArmoryDoor", {x, 1, front - 1.1f}, {2.4f, 2, 2});
    zone["components"].push_back(json{{"type", "TriggerActivate"},
                                      {"guiStyle", {{"box", {{"fontSize", 22}}}}},
                                      {"weaps", weapons},
                                      {"teleportPoint", teleportPoint},
                                      {"mm", kMenu}});
    parts.push_back(zone);
    return Station("Armory", std::move(parts));
}

// Where the armory leads: a lane of target boards between two earth banks, the soldier set
// down at its near end.
json Range(float z) {
    std::vector<json> parts{
        Object("Arrival", {0, 0, z}),
        Block("LeftBank", {-9, 1.25f, z + 22}, {3, 2.5f, 44}, {0.42f, 0.36f, 0.26f}),
        Block("RightBank", {9, 1.25f, z + 22}, {3, 2.5f, 44}, {0.42f, 0.36f, 0.26f}),
        Block("Backstop", {0, 3, z + 46}, {21, 6, 2}, {0.42f, 0.36f, 0.26f}),
        Trim("Line", {0, 0.02f, z + 2}, {15, 0.04f, 0.15f}, {0.95f, 0.95f, 0.9f})};
    for (int i = 0; i < 4; ++i) {
        const float tx = -5.0f + 3.3f * i;
        const float tz = z + 15 + 8.0f * i;
        parts.push_back(Block("Target" + std::to_string(i), {tx, 1.2f, tz}, {1, 1.4f, 0.1f},
                              {0.92f, 0.9f, 0.84f}));
        parts.push_back(Trim("Bullseye" + std::to_string(i), {tx, 1.3f, tz - 0.06f},
                             {0.35f, 0.35f, 0.02f}, {0.8f, 0.12f, 0.1f}, "sphere"));
        parts.push_back(Block("TargetPost" + std::to_string(i), {tx, 0.25f, tz},
                              {0.12f, 0.5f, 0.12f}, kDarkTimber));
    }
    parts.push_back(Sign("RANGE", {0, 12, z + 10}));
    // The armory's reward, a step ahead of the arrival: F takes the scoped rifle.
    parts.push_back(infantryhud::detail::Item(infantryweapons::kScopedRifle, {0, 0.6f, z + 2.5f},
                                              Rgba(0.14f, 0.15f, 0.16f)));
    return Station("Range", std::move(parts));
}

// ---- the body's clips --------------------------------------------------------------------

// A pose of the generated humanoid: where its root sits and how it is turned (lowered when
// crouched, laid face down when prone), and the swing of each limb about its joint, degrees;
// a negative x swings a leg or an arm forwards.
struct Pose {
    Vec root, rootTurn, leftLeg, rightLeg, leftArm, rightArm;
};

struct Key {
    float time;  // s
    Pose pose;
};

// Every clip drives the root and the four limbs, so a cross-fade never leaves a limb where an
// earlier clip put it.
json BodyClip(const std::string& name, float length, const std::string& wrap,
              const std::vector<Key>& keys) {
    auto track = [&keys](Vec Pose::*part) {
        json values = json::array();
        for (const Key& key : keys) {
            values.push_back(json{{"time", key.time}, {"value", Array(key.pose.*part)}});
        }
        return values;
    };
    json curves = json::array({json{
        {"path", ""}, {"position", track(&Pose::root)}, {"rotation", track(&Pose::rootTurn)}}});
    const std::pair<const char*, Vec Pose::*> limbs[] = {{"LeftLeg", &Pose::leftLeg},
                                                         {"RightLeg", &Pose::rightLeg},
                                                         {"LeftArm", &Pose::leftArm},
                                                         {"RightArm", &Pose::rightArm}};
    for (const auto& [path, part] : limbs) {
        curves.push_back(json{{"path", path}, {"rotation", track(part)}});
    }
    return json{{"name", name}, {"length", length}, {"wrapMode", wrap}, {"curves", curves}};
}

// A looped stride: the limbs swing by `legs` and `arms` (degrees, each side of `base`) and
// back in one period, the legs against each other and each arm against its leg.
json Stride(const std::string& name, float period, Pose base, Vec legs, Vec arms, float bob = 0) {
    auto at = [&](float share) {
        const float swing = std::sin(share * 2 * 3.14159265f);
        Pose pose = base;
        auto add = [swing](Vec rest, Vec amount, float sign) {
            return Vec{rest.x + amount.x * swing * sign, rest.y + amount.y * swing * sign,
                       rest.z + amount.z * swing * sign};
        };
        pose.leftLeg = add(base.leftLeg, legs, 1);
        pose.rightLeg = add(base.rightLeg, legs, -1);
        pose.leftArm = add(base.leftArm, arms, -1);
        pose.rightArm = add(base.rightArm, arms, 1);
        pose.root.y += bob * std::abs(swing);
        return Key{share * period, pose};
    };
    return BodyClip(name, period, "Loop", {at(0), at(0.25f), at(0.5f), at(0.75f), at(1)});
}

json Still(const std::string& name, Pose pose, const std::string& wrap = "Loop") {
    return BodyClip(name, 1, wrap, {{0, pose}, {1, pose}});
}

constexpr Vec kForward{-1, 0, 0};  // a limb's swing forwards and back
constexpr Vec kAside{0, 0, 1};     // a leg's swing out to the side

// Standing: arms a little forward holding the weapon. Crouched: on the heels, the root 0.4 m
// down. Prone: face down along the view, arms reaching forward past the head.
const Pose kStand{{}, {}, {}, {}, {-10, 0, 0}, {-10, 0, 0}};
const Pose kCrouch{{0, -0.4f, 0}, {}, {-60, 0, 0}, {-60, 0, 0}, {-35, 0, 0}, {-35, 0, 0}};
const Pose kProne{{0, 0.15f, -1.3f}, {90, 0, 0}, {}, {}, {-165, 0, 0}, {-165, 0, 0}};

struct BodyClipFile {
    const char* field;  // of CharacterAnimation's `Animations` record
    json clip;
};

Vec Times(Vec v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

std::vector<BodyClipFile> BodyClips() {
    Pose jump = kStand;
    jump.leftLeg = {-35, 0, 0};
    jump.rightLeg = {15, 0, 0};
    jump.leftArm = jump.rightArm = {-40, 0, -20};
    Pose run = kStand;
    run.rootTurn = {10, 0, 0};  // leaning into the run
    Pose pistol = kStand, knife = kStand, gun = kStand;
    pistol.rightArm = {-90, 0, 0};
    knife.rightArm = {-50, 0, 10};
    gun.leftArm = {-75, 0, 25};
    gun.rightArm = {-80, 0, -10};
    return {
        {"jumpPose", Still("SoldierJump", jump, "ClampForever")},
        {"stayIdle", Stride("SoldierIdle", 3, kStand, {}, {3, 0, 0})},
        {"crouchIdle", Stride("SoldierCrouchIdle", 3, kCrouch, {}, {2, 0, 0})},
        {"proneIdle", Still("SoldierProneIdle", kProne)},
        {"walkFront",
         Stride("SoldierWalkFront", 0.9f, kStand, Times(kForward, 28), {22, 0, 0}, 0.03f)},
        {"walkBack",
         Stride("SoldierWalkBack", 0.9f, kStand, Times(kForward, -22), {-15, 0, 0}, 0.03f)},
        {"walkLeft", Stride("SoldierWalkLeft", 0.9f, kStand, Times(kAside, -14), {}, 0.02f)},
        {"walkRight", Stride("SoldierWalkRight", 0.9f, kStand, Times(kAside, 14), {}, 0.02f)},
        {"runFront", Stride("SoldierRunFront", 0.6f, run, Times(kForward, 45), {40, 0, 0}, 0.06f)},
        {"crouchFront",
         Stride("SoldierCrouchFront", 1.1f, kCrouch, Times(kForward, 15), {6, 0, 0})},
        {"crouchLeft", Stride("SoldierCrouchLeft", 1.1f, kCrouch, Times(kAside, -10), {})},
        {"crouchRight", Stride("SoldierCrouchRight", 1.1f, kCrouch, Times(kAside, 10), {})},
        {"crouchBack",
         Stride("SoldierCrouchBack", 1.1f, kCrouch, Times(kForward, -12), {-5, 0, 0})},
        {"proneFront", Stride("SoldierProneFront", 1.4f, kProne, Times(kAside, 12), {20, 0, 0})},
        {"proneLeft", Stride("SoldierProneLeft", 1.4f, kProne, Times(kAside, -8), {10, 0, 10})},
        {"proneRight", Stride("SoldierProneRight", 1.4f, kProne, Times(kAside, 8), {10, 0, -10})},
        {"proneBack", Stride("SoldierProneBack", 1.4f, kProne, Times(kAside, -12), {-20, 0, 0})},
        {"pistolIdle", Still("SoldierPistolIdle", pistol)},
        {"knifeIdle", Still("SoldierKnifeIdle", knife)},
        {"gunIdle", Still("SoldierGunIdle", gun)},
    };
}

std::string ClipFile(const BodyClipFile& file) {
    return "animations/" + file.clip["name"].get<std::string>() + ".json";
}

// Trees round the course, for the eye only: a line down each side and a copse either side of
// the range, each a trunk and a crown of its own size and shade.
json Trees() {
    std::vector<json> trees;
    auto tree = [&trees](float x, float z, int i) {
        const float crown = 3.5f + 0.7f * static_cast<float>(i % 3);
        const std::string name = "Tree" + std::to_string(trees.size() / 2);
        trees.push_back(
            Trim(name, {x, 1.4f, z}, {0.35f, 1.4f, 0.35f}, {0.36f, 0.26f, 0.18f}, "cylinder"));
        trees.push_back(Trim(name + "Crown", {x, 2.6f + crown / 2, z}, {crown, crown * 1.1f, crown},
                             {0.22f + 0.03f * (i % 3), 0.4f + 0.04f * (i % 2), 0.18f}, "sphere"));
    };
    for (int i = 0; i < 8; ++i) {
        const float z = -20 + 11.0f * i;
        tree(-42 - 3.0f * (i % 2), z, i);
        tree(40 + 3.0f * ((i + 1) % 2), z + 5, i + 1);
    }
    for (int i = 0; i < 4; ++i) {
        tree(-18 - 5.0f * (i % 2), 62 + 9.0f * i, i);
        tree(18 + 5.0f * (i % 2), 66 + 9.0f * i, i + 2);
    }
    return Station("Trees", std::move(trees));
}

// ---- the soldier -------------------------------------------------------------------------

constexpr const char* kPlayer = "Player";
// Far enough back that the whole course fits the view, every station in sight.
constexpr Vec kStart{0, 0, -14};
constexpr const char* kCameraHolder = "Player/CameraHolder";
constexpr const char* kWeaponHolder = "Player/CameraHolder/WalkSway/WeaponHolder";
constexpr int kBodyLayer = 8;  // the first-person camera leaves it out

json MouseLook(const std::string& axes) {
    return json{{"type", "FPSMouseLook"}, {"axes", axes}};
}

// The body seen in the third-person view and in the soldier's shadow: the generated humanoid
// with a clip for every field of CharacterAnimation's record.
json Body() {
    json clips = json::array();
    json record = json::object();
    for (const BodyClipFile& file : BodyClips()) {
        clips.push_back(ClipFile(file));
        record[file.field] = ClipFile(file);
    }
    json body = Object("Body");
    body["layer"] = kBodyLayer;
    body["components"] =
        json::array({json{{"type", "GeneratedModel"},
                          {"model", "Humanoid"},
                          {"primaryColor", Array({0.33f, 0.38f, 0.26f})},
                          {"secondaryColor", Array({0.24f, 0.26f, 0.2f})}},
                     json{{"type", "Animation"}, {"clip", record["stayIdle"]}, {"clips", clips}},
                     // Its weapon manager is found below the root once the soldier is armed.
                     json{{"type", "CharacterAnimation"}, {"Animations", record}}});
    return body;
}

// The camera rig: the holder pitches (and sits at the stance's eye height), the bob object
// carries the camera, the sway object the weapons, and the torch shines along the view.
json CameraHolder() {
    json holder = Object("CameraHolder", {0, kStandingHeight, 0});
    holder["components"] = json::array({MouseLook("MouseY")});
    json camera = Object("MainCamera");
    camera["tag"] = "MainCamera";
    camera["components"] = json::array({json{{"type", "Camera"},
                                             {"fieldOfView", 65},
                                             {"nearClipPlane", 0.05f},
                                             {"farClipPlane", 400}},
                                        json{{"type", "AudioListener"}}});
    json bob = Object("Bob");
    bob["components"] = json::array({json{{"type", "CameraBob"}}});
    bob["children"] = json::array({camera});
    // The armory switches this group on: the scoped rifle, taken from its item on the range.
    json moreGuns = Object("ArmoryWeapons");
    moreGuns["active"] = false;
    moreGuns["children"] = json::array(
        {infantryweapons::ScopedRifleObject(std::string(kWeaponHolder) + "/ArmoryWeapons")});
    json weaponHolder = Object("WeaponHolder", {0.25f, -0.3f, 0.4f});
    weaponHolder["children"] = infantryweapons::WeaponHolderChildren(kWeaponHolder);
    weaponHolder["children"].push_back(moreGuns);
    weaponHolder["components"] = infantryhud::WeaponHolderComponents(kWeaponHolder);
    json sway = Object("WalkSway");
    sway["components"] = json::array({json{{"type", "WalkSway"}}});
    sway["children"] = json::array({weaponHolder});
    json torch = Object("Flashlight", {0.2f, -0.25f, 0.1f});
    torch["components"] =
        json::array({json{{"type", "Light"},
                          {"lightType", "Spot"},
                          {"color", Array({1, 0.95f, 0.85f})},
                          {"intensity", 1.6f},
                          {"range", 30},
                          {"spotAngle", 45}},
                     json{{"type", "AudioSource"}, {"spatialBlend", 0}},
                     json{{"type", "Flashlight"},
                          {"flashLight", std::string(kCameraHolder) + "/Flashlight"},
                          {"OnOffAudio", "sounds/flashlight_click"}}});
    holder["children"] = json::array({bob, sway, torch});
    return holder;
}

json Player() {
    json steps = json::array();
    for (int i = 1; i <= 4; ++i) {
        steps.push_back("sounds/soldier_step_" + std::to_string(i));
    }
    json player = Object(kPlayer, kStart);
    player["tag"] = "Player";
    player["components"] = json::array(
        {// Ahead of the motor, so control it gives back holds in the same physics step.
         json{{"type", "EnableHelper"},
              {"fpsController", kPlayer},
              {"mouseLook1", kPlayer},
              {"mouseLook2", kCameraHolder}},
         json{{"type", "CharacterController"},
              {"height", kStandingHeight},
              {"radius", kCapsuleRadius},
              {"center", Array({0, kStandingHeight / 2, 0})},
              {"stepOffset", kStepOffset},
              {"slopeLimit", kSlopeLimit}},
         // A stance settles within half a second: each physics step covers a sixth of the way.
         json{{"type", "FPScontroller"},
              {"lookObj", kCameraHolder},
              {"movement", {{"crouchSmooth", kStanceSmooth}}}},
         json{{"type", "FPSinput"}}, json{{"type", "LadderPlayer"}},
         json{{"type", "AudioSource"}, {"spatialBlend", 0}, {"volume", 0.6f}},
         json{{"type", "FPSSoundController"}, {"walkSounds", steps}}, MouseLook("MouseX"),
         json{{"type", "ViewToggle"},
              {"firstPersonCamera", std::string(kCameraHolder) + "/Bob/MainCamera"},
              {"thirdPersonCamera", std::string(kPlayer) + "/ThirdPersonCamera"},
              {"bodyLayer", kBodyLayer}}});
    // Behind and above the head, looking down past it onto the ground ahead.
    json behind = Object("ThirdPersonCamera", {0.6f, 2.7f, -3.6f});
    behind["tag"] = "MainCamera";
    behind["rotation"] = Array({14, 0, 0});
    behind["components"] = json::array(
        {json{{"type", "Camera"}, {"enabled", false}, {"fieldOfView", 60}, {"farClipPlane", 400}}});
    player["children"] = json::array(
        {CameraHolder(), Body(), behind, infantryhud::Crosshair(), infantryhud::ThrowPoint()});
    player["components"].push_back(infantryhud::PickUpComponent(kPlayer, kWeaponHolder));
    return player;
}

// The soldier's touch controls: the walking stick at the bottom left with jump, crouch and
// prone beside it, the look pad over the right half; the canvas has the pause button.
json Control(const std::string& name, const std::string& type, Vec anchor, Vec offset, Vec size,
             const std::string& icon) {
    json control = Object(name);
    control["components"] = json::array({json{{"type", type},
                                              {"anchor", Array2(anchor)},
                                              {"offset", Array2(offset)},
                                              {"size", Array2(size)},
                                              {"icon", icon}}});
    return control;
}

json TouchControls() {
    json stick = Control("MoveStick", "OnScreenMoveStick", {0, 1}, {190, -190}, {240, 240},
                         "textures/touch_look");
    stick["components"][0]["knob"] = "textures/touch_knob";
    json look = Control("LookPad", "OnScreenLookPad", {1, 0.5f}, {-330, 60}, {660, 600},
                        "textures/touch_look");
    json jump =
        Control("Jump", "OnScreenButton", {0, 1}, {400, -110}, {120, 120}, "textures/touch_jump");
    jump["components"][0]["button"] = "Jump";
    json crouch = Control("Crouch", "OnScreenButton", {0, 1}, {400, -250}, {100, 100},
                          "textures/touch_crouch");
    crouch["components"][0]["key"] = 'c';
    json prone =
        Control("Prone", "OnScreenButton", {0, 1}, {520, -110}, {100, 100}, "textures/touch_prone");
    prone["components"][0]["key"] = 'z';
    return Station("TouchControls", {stick, look, jump, crouch, prone});
}

// ---- the in-game menu --------------------------------------------------------------------

json MenuButton(const std::string& name, const std::string& caption, const std::string& operation,
                Vec position, Look look = Look::Secondary) {
    return PressButton(name, caption, Rect(kMiddle, position, {240, 64}),
                       Call(kMenu, "MainMenu", operation), look, 28);
}

json MenuText(const std::string& name, const std::string& text, Vec position, Vec size,
              int fontSize = 28, const json& color = kWhite) {
    return Label(name, text, Rect(kMiddle, position, size), fontSize, color);
}

// A panel over the shaded course: a window of `size` with its title and `items`.
json MenuPanel(const std::string& name, const std::string& title, bool open, Vec size,
               std::vector<json> items) {
    json panel = Panel(name, open, kDim);
    std::vector<json> children{
        Window("", size), MenuText("Title", title, {0, size.y / 2 - 55}, {size.x - 40, 70}, 44)};
    for (json& item : items) {
        children.push_back(std::move(item));
    }
    AddChildren(panel, std::move(children));
    return panel;
}

// The paths of the objects at or below `object` (itself at `path`) carrying a component of
// `type`.
void CollectPaths(const json& object, const std::string& path, const std::string& type,
                  json& paths) {
    for (const json& component : object.value("components", json::array())) {
        if (component.value("type", "") == type) {
            paths.push_back(path);
        }
    }
    for (const json& child : object.value("children", json::array())) {
        CollectPaths(child, path + "/" + child["name"].get<std::string>(), type, paths);
    }
}

// `hidden`: what goes away while a panel is up, besides the pause button and the touch
// controls (the station signs, which would draw over the panels).
json Canvas(json hidden) {
    json objective = MenuPanel(
        "ObjectivePanel", "FIELD TRAINING", true, {860, 420},
        {MenuText("Text",
                  "Down every target and dummy on the firing ground to your left: pick up the "
                  "shotgun and the launcher by the start. Walk the course on the way: stairs, "
                  "low passage, the slab, the ramp, the crates, the watchtower, the ferry and "
                  "the dark hangar. Then press F at the armory door.",
                  {0, 25}, {780, 180}, 26, kMuted),
         MenuButton("Go", "GO", "LetGo", {0, -140}, Look::Primary)});
    json pause = MenuPanel("PausePanel", "PAUSED", false, {520, 470},
                           {MenuButton("Resume", "RESUME", "Resume", {0, 95}, Look::Primary),
                            MenuButton("Restart", "RESTART", "Restart", {0, 15}),
                            MenuButton("Controls", "CONTROLS", "ShowControls", {0, -65}),
                            MenuButton("Menu", "MAIN MENU", "BackToMenu", {0, -145})});
    AddChildren(pause, {optionsjson::OptionsButton(std::string(kMenu) + "/",
                                                   Rect(kMiddle, {0, -280}, {240, 64}))});
    json controls = MenuPanel("ControlsPanel", "CONTROLS", false, {620, 680},
                              {MenuText("Text", "", {0, 10}, {540, 460}, 24),
                               MenuButton("Back", "BACK", "HideControls", {0, -275})});
    json finish =
        MenuPanel("FinishPanel", "TRAINING COMPLETE", false, {760, 460},
                  {MenuText("TimeLabel", "Time", {-130, 75}, {240, 44}, 28, kMuted),
                   MenuText("Time", "", {130, 75}, {240, 44}, 32, kAccent),
                   MenuText("BestLabel", "Best time", {-130, 20}, {240, 44}, 28, kMuted),
                   MenuText("Best", "", {130, 20}, {240, 44}, 32, kAccent),
                   MenuText("AccuracyLabel", "Accuracy", {-130, -35}, {240, 44}, 28, kMuted),
                   MenuText("Accuracy", "", {130, -35}, {240, 44}, 32, kAccent),
                   MenuButton("Resume", "PLAY ON", "Resume", {-260, -140}),
                   MenuButton("Restart", "RESTART", "Restart", {0, -140}, Look::Primary),
                   MenuButton("Menu", "MAIN MENU", "BackToMenu", {260, -140})});
    json pauseButton = PressButton("PauseButton", "II", Rect({0, 1}, {60, -40}, {90, 56}),
                                   Call(kMenu, "MainMenu", "Pause"), Look::Secondary, 28);
    json clock = Label("Clock", "", Rect({0.5f, 1}, {0, -36}, {220, 50}), 34);
    json targets = Label("Targets", "", Rect({0.5f, 1}, {0, -76}, {320, 36}), 22);
    json canvas = Object(kMenu);
    const std::string at = std::string(kMenu) + "/";
    hidden.push_back(at + "PauseButton");
    hidden.push_back(std::string(kPlayer) + "/Crosshair");
    hidden.push_back("TouchControls");
    canvas["components"] = json::array(
        {json{{"type", "Canvas"}, {"sortingOrder", 1}, {"referenceResolution", {1280, 720}}},
         json{{"type", "MainMenu"},
              {"objectivePanel", at + "ObjectivePanel"},
              {"pausePanel", at + "PausePanel"},
              {"controlsPanel", at + "ControlsPanel"},
              {"finishPanel", at + "FinishPanel"},
              {"clockText", at + "Clock"},
              {"controlsText", at + "ControlsPanel/Text"},
              {"finishTimeText", at + "FinishPanel/Time"},
              {"bestTimeText", at + "FinishPanel/Best"},
              {"targetsText", at + "Targets"},
              {"accuracyText", at + "FinishPanel/Accuracy"},
              {"hudObjects", hidden},
              {"enablerObject", "SoldierControls"}}});
    canvas["children"] =
        json::array({pauseButton, clock, targets, objective, pause, controls, finish});
    canvas["children"].push_back(optionsjson::OptionsScreen(at));  // over every panel
    return canvas;
}

// While this object is on the soldier may move; the menu switches it off under its panels.
json SoldierControls() {
    json controls = Object("SoldierControls");
    controls["tag"] = "EnableHelper";
    return controls;
}

// ---- the scene ---------------------------------------------------------------------------

constexpr float kRangeZ = 70;

// What the weapons clone (bullets, grenades, explosions) and the weapons thrown down.
json Templates() {
    json templates = infantryweapons::WeaponTemplates();
    for (json& item : infantryhud::ItemTemplates()) {
        templates.push_back(std::move(item));
    }
    return templates;
}

json Scene() {
    json look = Object("Look");
    // A late afternoon: low warm sun, long shadows, a dim sky light, so shaded insides read
    // dark.
    look["components"] = json::array({json{{"type", "RenderSettings"},
                                           {"ambientLight", Rgba(0.3f, 0.31f, 0.34f)},
                                           {"fogDensity", 0.004f},
                                           {"shadowDistance", 70},
                                           {"shadowStrength", 0.85f}}});
    json sun = Object("Sun");
    sun["rotation"] = Array({35, -40, 0});
    sun["components"] = json::array({json{{"type", "Light"},
                                          {"lightType", "Directional"},
                                          {"color", Array({1, 0.9f, 0.75f})},
                                          {"intensity", 1.15f}}});
    json ground =
        Block("Ground", {0, -0.5f, 30}, {160, 1, 160}, {0.48f, 0.58f, 0.36f}, "textures/field");
    json startPad =
        Trim("StartPad", {kStart.x, 0.02f, kStart.z}, {3, 0.04f, 3}, {0.8f, 0.78f, 0.74f});
    // A gravel walk from the start to the middle of the course.
    json walk = Trim("Walk", {kStart.x, 0.015f, kStart.z / 2 + 2}, {2.4f, 0.03f, -kStart.z + 4},
                     {0.66f, 0.6f, 0.5f});
    walk["components"][0]["texture"] = "textures/pavement";
    json course = Station(
        "Course",
        {Hangar(-26, 30), Stairs(-17, 8), Passage(kLowPassage, -10, 12), Passage(kProneGap, -2, 14),
         Ramp(5, 16), Crates(11, 9), Watchtower(18, 20), Ferry(26, 14),
         Armory(12, 42, "Course/Range/Arrival", std::string(kWeaponHolder) + "/ArmoryWeapons")});
    course["children"].push_back(Range(kRangeZ));
    course["children"].push_back(infantryhud::FiringGround());
    json signs = json::array();
    CollectPaths(course, "Course", "DrawPlayerName", signs);
    return json{
        {"objects", json::array({look, sun, ground, startPad, walk, course, Trees(), Player(),
                                 TouchControls(), SoldierControls(), Canvas(signs)})},
        {"templates", Templates()}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << kTool << " ASSETS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    for (const BodyClipFile& file : BodyClips()) {
        Write(assets / ClipFile(file), file.clip, kTool);
    }
    for (const json& clip : infantryweapons::WeaponClips()) {
        Write(assets / infantryweapons::WeaponClipPath(clip), clip, kTool);
    }
    Write(assets / "scenes/Infantry.json", Scene(), kTool);
    CheckScenes(assets, {"scenes/Infantry.json"}, kTool);
    return 0;
}
