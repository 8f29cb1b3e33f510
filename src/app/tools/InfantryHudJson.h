#pragma once

// The soldier's head-up display and what the training ground offers the weapons, as the
// Infantry generator writes them: the weapon holder's manager and ammo display, the crosshair,
// the pick-up on the root with its throw point and item templates; on the course the weapon
// and ammunition items, the practice targets and hostile dummies, loose crates and explosive
// barrels.

#include <string>

#include "app/tools/InfantryWeaponsJson.h"
#include "app/tools/SceneJson.h"

namespace infantryhud {

using scenejson::Array;
using scenejson::json;
using scenejson::Object;
using scenejson::Rgba;
using scenejson::Vec;

inline constexpr int kIgnoreRaycastLayer = 2;  // items: bullets pass through them
inline constexpr const char* kThrowPoint = "ThrowPoint";

namespace detail {

inline json Shape(const std::string& name, Vec position, const std::string& mesh, Vec size,
                  json color) {
    json part = Object(name, position);
    part["scale"] = Array(size);
    part["components"] =
        json::array({json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}}});
    return part;
}

inline json Box(Vec size) {
    return json{{"type", "BoxCollider"}, {"size", Array(size)}};
}

// The tabs are buttons (a tap switches); they wear the box's look.
inline json HudSkin() {
    const json look{{"fontSize", 16}, {"textColor", Rgba(1, 1, 1)}, {"alignment", "MiddleCenter"}};
    return json{{"box", look}, {"button", look}};
}

// A weapon or ammunition item: a trigger on the layer bullets ignore, named after the weapon,
// with a crate model.
inline json Item(const std::string& weapon, Vec position, json color) {
    json item = Object(weapon, position);
    item["layer"] = kIgnoreRaycastLayer;
    json trigger = Box({1.2f, 1.2f, 1.2f});
    trigger["isTrigger"] = true;
    item["components"] = json::array({trigger, json{{"type", "WeaponItem"}}});
    item["children"] = json::array({Shape("Crate", {}, "box", {0.7f, 0.3f, 0.4f}, color)});
    return item;
}

// A template of a thrown-down weapon: the item with a body that falls and rests.
inline json ThrownItem(const std::string& weapon) {
    json item = Item(weapon, {}, Rgba(0.3f, 0.32f, 0.26f));
    // The trigger passes through the ground; this solid box carries the body.
    json solid = Object("Solid");
    solid["components"] = json::array({Box({0.7f, 0.3f, 0.4f})});
    item["children"].push_back(solid);
    item["components"].push_back(
        json{{"type", "Rigidbody"}, {"mass", 3}, {"freezeRotation", true}});
    return item;
}

}  // namespace detail

// Components of the weapon holder (the object the weapons hang under), after its children are
// set: the manager (machine gun and knife carried, the machine gun first), its take-in sound
// and the ammo display.
inline json WeaponHolderComponents(const std::string& holder) {
    return json::array(
        {json{{"type", "AudioSource"}, {"playOnAwake", false}, {"spatialBlend", 0}},
         json{{"type", "WeaponManager"},
              {"SwitchTime", 0.5f},
              {"index", 0},
              {"takeInAudio", "sounds/take_in"},
              {"allWeapons", json::array({holder + "/" + infantryweapons::kMachineGun,
                                          holder + "/" + infantryweapons::kKnife})}},
         json{{"type", "AmmoDisplay"}, {"guiStyle", detail::HudSkin()}}});
}

// A child of the soldier's root: the four-bar crosshair.
inline json Crosshair() {
    json crosshair = Object("Crosshair");
    crosshair["components"] = json::array({json{{"type", "WeaponCrosshair"},
                                                {"crosshairTexture", "gui/white"},
                                                {"length", 12},
                                                {"width", 2},
                                                {"crosshairResponce", 30},
                                                {"defaultDistance", 24},
                                                {"smooth", 0.3f}}});
    return crosshair;
}

// A child of the soldier's root: where a weapon replaced in hand is thrown down.
inline json ThrowPoint() {
    return Object(kThrowPoint, {0.3f, 1.3f, 0.8f});
}

// The pick-up, a component of the soldier's root (`player` its path): new weapons join the
// carried ones; in Replace style the one in hand is thrown down from the throw point.
inline json PickUpComponent(const std::string& player, const std::string& holder) {
    json templates = json::array();
    for (const char* weapon : {infantryweapons::kMachineGun, infantryweapons::kKnife,
                               infantryweapons::kShotgun, infantryweapons::kGrenadeLauncher}) {
        templates.push_back(json{{"template", weapon}});
    }
    return json{{"type", "WeaponPickUp"},
                {"guiStyle", detail::HudSkin()},
                {"pickUpStyle", "Add"},
                {"pickAmmoMultiply", 1},
                {"reserveAmmoLimit", 3},
                {"throwForce", 300},
                {"spawnObject", player + "/" + kThrowPoint},
                {"weapManager", holder},
                {"weapons", templates}};
}

// Templates of the thrown-down weapons, one per weapon name, for the scene's template list.
inline json ItemTemplates() {
    json templates = json::array();
    for (const char* weapon : {infantryweapons::kMachineGun, infantryweapons::kKnife,
                               infantryweapons::kShotgun, infantryweapons::kGrenadeLauncher}) {
        templates.push_back(detail::ThrownItem(weapon));
    }
    return templates;
}

// A practice board on a post, or a hostile dummy: only the board (or the body) takes hits, so a
// blast counts it once; it falls backwards about its foot.
inline json Target(const std::string& name, Vec foot, bool hostile) {
    json target = Object(name, foot);
    target["rotation"] = Array({0, 180, 0});  // facing the start, falling away from it
    target["components"] = json::array({json{{"type", "ShootingTarget"},
                                             {"hitPoints", hostile ? 100 : 60},
                                             {"hostile", hostile},
                                             {"fallAngle", -90}}});
    json hit = hostile ? detail::Shape("Body", {0, 0.95f, 0}, "box", {0.6f, 1.9f, 0.35f},
                                       Rgba(0.55f, 0.18f, 0.14f))
                       : detail::Shape("Board", {0, 1.25f, 0}, "box", {1, 1.1f, 0.08f},
                                       Rgba(0.92f, 0.9f, 0.84f));
    hit["components"].push_back(detail::Box({1, 1, 1}));
    json extra = hostile ? detail::Shape("Head", {0, 2.05f, 0}, "sphere", {0.32f, 0.32f, 0.32f},
                                         Rgba(0.5f, 0.16f, 0.12f))
                         : detail::Shape("Post", {0, 0.35f, 0}, "box", {0.1f, 0.7f, 0.1f},
                                         Rgba(0.3f, 0.22f, 0.14f));
    target["children"] = json::array({hit, extra});
    return target;
}

inline json Crate(const std::string& name, Vec position) {
    json crate = detail::Shape(name, position, "box", {0.8f, 0.8f, 0.8f}, Rgba(0.5f, 0.36f, 0.2f));
    crate["components"].push_back(detail::Box({1, 1, 1}));
    crate["components"].push_back(json{{"type", "Rigidbody"}, {"mass", 8}});
    return crate;
}

inline json Barrel(const std::string& name, Vec position) {
    json barrel =
        detail::Shape(name, position, "cylinder", {0.6f, 0.9f, 0.6f}, Rgba(0.75f, 0.14f, 0.1f));
    barrel["components"].push_back(detail::Box({1, 1, 1}));
    barrel["components"].push_back(json{{"type", "Rigidbody"}, {"mass", 15}});
    barrel["components"].push_back(
        json{{"type", "ExplosiveBarrel"},
             {"explosion", {{"template", infantryweapons::kExplosionTemplate}}},
             {"hitPoints", 30}});
    return barrel;
}

// A child of "Course": the firing ground before the start, left of the walk, with the items by
// the start pad and the loose props to the right.
inline json FiringGround() {
    json ground = Object("FiringGround");
    json children = json::array();
    const float boards[] = {-14, -11, -8};
    for (int i = 0; i < 3; ++i) {
        children.push_back(Target("PracticeTarget" + std::to_string(i),
                                  {boards[i], 0, 1.0f + static_cast<float>(i)}, false));
    }
    children.push_back(Target("HostileDummy0", {-5, 0, 4}, true));
    children.push_back(Target("HostileDummy1", {-16, 0, 4}, true));
    children.push_back(
        detail::Item(infantryweapons::kShotgun, {-3, 0.6f, -10}, Rgba(0.35f, 0.3f, 0.2f)));
    children.push_back(
        detail::Item(infantryweapons::kGrenadeLauncher, {3, 0.6f, -10}, Rgba(0.25f, 0.3f, 0.18f)));
    children.push_back(
        detail::Item(infantryweapons::kMachineGun, {0, 0.6f, -7}, Rgba(0.2f, 0.22f, 0.2f)));
    children.push_back(Barrel("Barrel0", {8, 0.45f, -2}));
    children.push_back(Barrel("Barrel1", {8.9f, 0.45f, -2.4f}));
    children.push_back(Crate("Crate0", {12, 0.4f, -1}));
    children.push_back(Crate("Crate1", {12, 1.2f, -1}));
    children.push_back(Crate("Crate2", {12.9f, 0.4f, -1.2f}));
    ground["children"] = children;
    return ground;
}

}  // namespace infantryhud
