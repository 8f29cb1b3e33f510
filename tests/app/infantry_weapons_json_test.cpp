// The soldier's weapons as the generator writes them, loaded with a bare rig: every field is one
// the components declare, every reference finds its object, and each weapon does its work.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ShippedSceneTest.h"
#include "app/tools/InfantryWeaponsJson.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "hud/SniperScope.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/Projectile.h"
#include "infantry/weapons/WeaponScript.h"

using namespace engine;
using scenejson::json;

namespace {

// The path from which the weapon references and lookups here are built. RigScene has to nest
// objects with these same four names, because a renamed level would leave allWeapons and Weapon()
// pointing at nothing.
constexpr const char* kHolder = "Player/CameraHolder/WalkSway/WeaponHolder";

// Ground, the soldier's root, look, camera, sway and weapon holder with its manager carrying
// the machine gun and the knife, the weapons below it and the templates they clone.
json RigScene() {
    // The box is 1 high and centred at y -0.5, so its top lies at y 0. The controller below is 2
    // high with its centre at y 1, so its foot stands exactly on that surface.
    json ground = scenejson::Object("Ground", {0, -0.5f, 0});
    ground["components"] = json::array({json{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}});
    json holder = scenejson::Object("WeaponHolder", {0.25f, -0.3f, 0.4f});
    holder["components"] = json::array(
        {json{{"type", "AudioSource"}, {"playOnAwake", false}},
         json{{"type", "WeaponManager"},
              {"takeInAudio", "sounds/take_in"},
              {"allWeapons",
               {std::string(kHolder) + "/MachineGun", std::string(kHolder) + "/Knife"}}}});
    holder["children"] = infantryweapons::WeaponHolderChildren(kHolder);
    // The group starts inactive, which keeps the scoped rifle out of play until a test switches
    // the group on. The rifle receives the group's full path, not just kHolder, since it sits one
    // level deeper than the other weapons.
    json armory = scenejson::Object("ArmoryWeapons");
    armory["active"] = false;
    armory["children"] =
        json::array({infantryweapons::ScopedRifleObject(std::string(kHolder) + "/ArmoryWeapons")});
    holder["children"].push_back(armory);
    json sway = scenejson::Object("WalkSway");
    sway["components"] = json::array({json{{"type", "WalkSway"}}});
    // Putting a json value into an array copies it, so the tree is built from the inside out. A
    // change made to holder after this line would not reach the scene.
    sway["children"] = json::array({holder});
    json camera = scenejson::Object("MainCamera");
    camera["tag"] = "MainCamera";
    camera["components"] = json::array({json{{"type", "Camera"}, {"fieldOfView", 65}}});
    json look = scenejson::Object("CameraHolder", {0, 1.8f, 0});
    look["components"] = json::array({json{{"type", "FPSMouseLook"}, {"axes", "MouseY"}}});
    look["children"] = json::array({camera, sway});
    json player = scenejson::Object("Player");
    player["tag"] = "Player";
    player["components"] =
        json::array({json{{"type", "CharacterController"}, {"height", 2}, {"center", {0, 1, 0}}},
                     json{{"type", "FPScontroller"}, {"lookObj", "Player/CameraHolder"}},
                     json{{"type", "FPSinput"}}});
    player["children"] = json::array({look});
    return json{{"objects", json::array({ground, player})},
                {"templates", infantryweapons::WeaponTemplates()}};
}

// Writes the generated clips and the rig scene to a temporary folder, makes that folder the asset
// root and loads the scene from there. The tests therefore see what survives a trip through the
// files, not the json values in memory.
class InfantryWeaponsJsonTest : public ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("longshot_weapons_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Clips and scene have to be on disk before the asset root moves and LoadNow runs, since
        // the scene refers to the clips by path.
        for (const json& clip : infantryweapons::WeaponClips()) {
            scenejson::Write(root / infantryweapons::WeaponClipPath(clip), clip, "test");
        }
        scenejson::Write(root / "scenes/Weapons.json", RigScene(), "test");
        SetAssetRoot(root);
        engine.AddSystem(physics);
        engine.AddScene(JsonScene("Weapons", 90, root / "scenes/Weapons.json"));
        Input::Reset();
        ASSERT_TRUE(engine.LoadNow("Weapons")) << (Log::Lines().empty() ? "" : Log::Lines().back());
        // Five frames, about 0.08 s, let the weapons get through their first updates before a test
        // presses a key or reads the log.
        Frames(5);
    }
    // The physics world belongs to this fixture while the engine comes from the base, so it is
    // taken out of the engine before the base tears down. The key reset stops a key left down by a
    // failed test from reaching the next one.
    void TearDown() override {
        Input::Reset();
        engine.RemoveSystem(physics);
        ShippedSceneTest::TearDown();
        std::filesystem::remove_all(root);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0 / 60);
        }
    }

    // The name may itself be a path below the holder, such as ArmoryWeapons/ScopedRifle. The true
    // argument lets the search find switched-off objects, which the knife and the rifle need. The
    // result is null if the object is absent or carries no WeaponScript.
    WeaponScript* Weapon(const std::string& name) {
        GameObject* object = engine.activeScene().FindPath(std::string(kHolder) + "/" + name, true);
        return object ? object->GetComponent<WeaponScript>() : nullptr;
    }

    std::filesystem::path root;
    PhysicsWorld physics;
};

// The log is read after SetUp has loaded the scene and run five frames, so complaints from loading
// and from the first updates both count.
TEST_F(InfantryWeaponsJsonTest, LoadsWithNothingReportedAndTheMachineGunInHand) {
    for (const std::string& line : Log::Lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
        EXPECT_EQ(line.find("not set"), std::string::npos) << line;
    }
    for (const char* name : {infantryweapons::kMachineGun, infantryweapons::kKnife,
                             infantryweapons::kShotgun, infantryweapons::kGrenadeLauncher}) {
        ASSERT_NE(Weapon(name), nullptr) << name;
        EXPECT_EQ(Weapon(name)->weaponName, name);
    }
    EXPECT_TRUE(Weapon(infantryweapons::kMachineGun)->gameObject()->activeSelf());
    EXPECT_FALSE(Weapon(infantryweapons::kKnife)->gameObject()->activeSelf());
    EXPECT_NE(Weapon(infantryweapons::kMachineGun)->weaponAnimation.get(), nullptr);
}

// Holding the key for 30 frames gives half a second of fire. The check asks for fewer than 30
// bullets left, not an exact number, so a changed rate of fire passes as long as a shot leaves. At
// least one bullet must still exist when the key is released.
TEST_F(InfantryWeaponsJsonTest, MachineGunFiresBulletsThatFly) {
    WeaponScript& gun = *Weapon(infantryweapons::kMachineGun);
    Input::PressKey(KeyCode::LeftControl);
    Frames(30);
    Input::ReleaseKey(KeyCode::LeftControl);
    EXPECT_LT(gun.machineGun.bulletsLeft, 30);
    EXPECT_FALSE(engine.activeScene().FindObjectsOfType<Bullet>().empty());
    EXPECT_EQ(Log::CountContaining("not set"), 0u);
}

TEST_F(InfantryWeaponsJsonTest, LauncherSendsAGrenadeAndItsExplosion) {
    WeaponScript& launcher = *Weapon(infantryweapons::kGrenadeLauncher);
    launcher.gameObject()->SetActive(true);
    // The launcher is switched on directly, without the manager's own switching, so it has to be
    // sent the selection message by hand. Two frames then pass before the trigger.
    launcher.gameObject()->SendMessage("selectWeapon");
    Frames(2);
    Input::PressKey(KeyCode::LeftControl);
    // The key is down for a single frame, so exactly one grenade should leave: one projectile in
    // the scene and 5 rounds remaining.
    Frames(1);
    Input::ReleaseKey(KeyCode::LeftControl);
    Frames(1);
    EXPECT_EQ(launcher.grenadeLauncher.ammoCount, 5);
    EXPECT_EQ(engine.activeScene().FindObjectsOfType<Projectile>().size(), 1u);
    // 240 frames are 4 seconds, by which time the grenade must have removed itself. The log check
    // afterwards also covers whatever its explosion needed.
    Frames(240);
    EXPECT_TRUE(engine.activeScene().FindObjectsOfType<Projectile>().empty());
    EXPECT_EQ(Log::CountContaining("not set"), 0u);
}

// Through the scope the slider names the field of view.
TEST_F(InfantryWeaponsJsonTest, ScopedRifleAimsThroughItsScope) {
    Weapon(infantryweapons::kMachineGun)->gameObject()->SetActive(false);
    // The group and the rifle have separate switches, and the group was built inactive. Activating
    // the rifle alone would leave it under an inactive parent.
    engine.activeScene().FindPath(std::string(kHolder) + "/ArmoryWeapons", true)->SetActive(true);
    WeaponScript& rifle = *Weapon("ArmoryWeapons/ScopedRifle");
    rifle.gameObject()->SetActive(true);
    rifle.gameObject()->SendMessage("selectWeapon");
    Frames(2);
    EXPECT_NE(rifle.sniperAnimation.get(), nullptr);
    // No key is pressed here; the rifle is expected to reach its aimed state by itself. The camera
    // starts at a field of view of 65 and has 120 frames, 2 seconds, to settle between 7.5 and
    // 8.5.
    rifle.GetComponent<SniperScope>()->vSliderValue = 8;
    Frames(120);
    EXPECT_TRUE(rifle.aimed);
    EXPECT_NEAR(Camera::main()->fieldOfView, 8, 0.5f);
    EXPECT_EQ(Log::CountContaining("not set"), 0u);
}

}  // namespace
