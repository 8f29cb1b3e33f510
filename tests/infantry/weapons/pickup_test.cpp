/*
 * Checks what a WeaponPickUp does with items on the ground, and how an AmmoDeactivator shows a
 * launcher's grenades. AssignWeapon is the way in: an item of a carried weapon is settled at once
 * as ammunition, while one of a weapon still waiting in the holder becomes WeaponToPick and is
 * taken on F. Taking it changes the manager's allWeapons and starts the manager's switch, so these
 * tests step past SwitchTime before looking at what is shown. Items, weapons and templates are
 * matched by object name, so the names in the tests must agree.
 */
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "infantry/weapons/AmmoDeactivator.h"
#include "infantry/weapons/WeaponItem.h"
#include "infantry/weapons/WeaponPickUp.h"
#include "infantry/weapons/WeaponRigFixture.h"

using namespace engine;

namespace {

// The soldier carries a machine gun, a launcher and a knife; a shotgun waits in the holder.
class PickUpTest : public WeaponRigTest {
protected:
    void SetUp() override {
        WeaponRigTest::SetUp();
        // Made before ArmSoldier because the pick-up sits on the soldier; ArmSoldier then finds
        // him present and doesn't make a second one.
        MakeSoldier();
        pickUp = soldier->AddComponent<WeaponPickUp>();
        ArmSoldier({{"MG", gunType::MACHINE_GUN},
                    {"Launcher", gunType::GRENADE_LAUNCHER},
                    {"Knife", gunType::KNIFE},
                    {"Shotgun", gunType::SHOTGUN, false}});
        // The manager exists only after ArmSoldier, and the link has to be in place before the
        // first step runs the pick-up.
        pickUp->weapManager = manager;
        spawn = Object("Spawn", {0, 1, 1}, soldier->transform());
        pickUp->spawnObject = spawn->transform();
        Steps(1);
    }

    // An item lying away from the soldier, so only the test offers it.
    GameObject* Item(const std::string& name, Vector3 at = {10, 0.5f, 10}) {
        BoxCollider* box = Box(name, at);
        box->isTrigger = true;
        box->gameObject()->AddComponent<WeaponItem>();
        return box->gameObject();
    }

    // An item template in the pick-up's list.
    GameObject* ItemTemplate(const std::string& name) {
        // The name must equal that of the weapon thrown down, since the template is looked up by
        // it.
        GameObject* item = scene->CreateTemplate(name);
        item->AddComponent<BoxCollider>()->isTrigger = true;
        item->AddComponent<WeaponItem>();
        pickUp->weapons.emplace_back(item);
        return item;
    }

    // Destroyed by now, or asked to be at this frame's end.
    static bool Gone(const Ref<GameObject>& object) {
        // The order matters: destroyRequested can be read only while the Ref still has its object.
        return !object || object->destroyRequested();
    }

    WeaponPickUp* pickUp = nullptr;
    GameObject* spawn = nullptr;
};

TEST_F(PickUpTest, AnItemOfACarriedWeaponRefillsItsReserveUpToTheLimit) {
    // The reserve is compared with the limit before anything is added. 110 is under 3 x 40 = 120,
    // so a whole clip goes in and gives 150, above the limit; 120 is not under it, so the item is
    // refused. The launcher gains one grenade, from 2 to 3, and refuses at 3.
    struct Case {
        const char* name;
        int before;
        int after;
        bool taken;
    };
    // Machine gun: 40-round clips, limit 3 clips, tested before adding; launcher: grenades.
    const Case cases[] = {{"MG", 110, 150, true},
                          {"MG", 120, 120, false},
                          {"Launcher", 2, 3, true},
                          {"Launcher", 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.before));
        WeaponScript* weapon = c.name == std::string("MG") ? Weapon(0) : Weapon(1);
        // A reference, so the write below sets the weapon's own field and the later check reads
        // what AssignWeapon left there.
        int& reserve = c.name == std::string("MG") ? weapon->machineGun.clips
                                                   : weapon->grenadeLauncher.ammoCount;
        reserve = c.before;
        // Emptied for each case, as the size check below counts this case's message alone.
        pickUp->actionsList.clear();
        pickUp->timer.clear();
        const Ref<GameObject> item(Item(c.name));
        pickUp->AssignWeapon(item.get());
        EXPECT_EQ(reserve, c.after);
        EXPECT_EQ(Gone(item), c.taken);
        ASSERT_EQ(pickUp->actionsList.size(), 1u);
        EXPECT_EQ(pickUp->actionsList[0],
                  c.taken ? "Picked ammo for | " + std::string(c.name) : "Full Ammo");
        // Lets the frame end, so that a taken item is really gone before the next case makes one
        // of the same kind.
        Steps(1);
    }
}

TEST_F(PickUpTest, AKnifeItemOfACarriedKnifeDoesNothingAndStays) {
    const Ref<GameObject> item(Item("Knife"));
    pickUp->AssignWeapon(item.get());
    // A knife has no reserve to fill. The step gives a late message or destruction the chance to
    // show.
    Steps(1);
    EXPECT_FALSE(Gone(item));
    EXPECT_TRUE(pickUp->actionsList.empty());
}

TEST_F(PickUpTest, AddStyleTakesTheNewWeaponOnFAndSwitchesToIt) {
    pickUp->pickUpStyle = PickUpStyle::Add;
    const Ref<GameObject> item(Item("Shotgun"));
    pickUp->AssignWeapon(item.get());
    EXPECT_EQ(pickUp->WeaponToPick.get(), item.get());
    // The new weapon is the object already waiting under the holder; the item only names it.
    EXPECT_EQ(pickUp->newWeapon.get(), Weapon(3));
    PressKey(KeyCode::F);
    // Add appends, so the three carried weapons keep their places and the shotgun gets index 3.
    ASSERT_EQ(manager->allWeapons.size(), 4u);
    EXPECT_EQ(manager->allWeapons[3].get(), Weapon(3));
    EXPECT_EQ(manager->index, 3);
    EXPECT_TRUE(Gone(item));
    EXPECT_FALSE(manager->canSwitch);
    PressKey(KeyCode::Alpha2);  // ignored until the switch ends
    EXPECT_EQ(manager->index, 3);
    StepSeconds(manager->SwitchTime + 0.05f);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(0));
    ASSERT_EQ(pickUp->actionsList.size(), 1u);
    EXPECT_EQ(pickUp->actionsList[0], "Picked | Shotgun");
}

TEST_F(PickUpTest, ReplaceStyleThrowsTheWeaponInHandDownAsAnItemOfItsName) {
    // The machine gun, place 0, is in hand. Replacing it needs an item template of its name;
    // without one the exchange is refused. The style is left at its default, which replaces.
    ItemTemplate("MG");
    const Ref<GameObject> item(Item("Shotgun"));
    pickUp->AssignWeapon(item.get());
    PressKey(KeyCode::F);
    ASSERT_EQ(manager->allWeapons.size(), 3u);
    EXPECT_EQ(manager->allWeapons[0].get(), Weapon(3));
    EXPECT_TRUE(Gone(item));
    GameObject* thrown = nullptr;
    for (GameObject* object : scene->objects()) {
        // The machine gun under the holder is also named "MG", so the WeaponItem component is what
        // tells the thrown item from it.
        if (object->name == "MG" && object->GetComponent<WeaponItem>()) {
            thrown = object;
        }
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_NEAR(Vector3::Distance(thrown->transform()->position(), spawn->transform()->position()),
                0, 1e-3f);
    StepSeconds(manager->SwitchTime + 0.05f);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(0));
    // The thrown item gives the machine gun back.
    pickUp->AssignWeapon(thrown);
    // Throwing a weapon down leaves its object under the holder, which is why the item can lead
    // back to the same one.
    EXPECT_EQ(pickUp->newWeapon.get(), Weapon(0));
}

TEST_F(PickUpTest, LevelDataErrorsAreToldOnceAndLeaveTheItem) {
    const Ref<GameObject> stray(Item("Rocket"));
    pickUp->AssignWeapon(stray.get());
    pickUp->AssignWeapon(stray.get());
    EXPECT_EQ(Log::CountContaining("'Rocket' for the item Rocket"), 1u);
    EXPECT_EQ(pickUp->WeaponToPick.get(), nullptr);

    const Ref<GameObject> shotgun(
        Item("Shotgun"));  // Replace style, no template for the machine gun
    // Pressed twice so that a repeated message would raise the count to 2.
    for (int press = 0; press < 2; ++press) {
        pickUp->AssignWeapon(shotgun.get());
        PressKey(KeyCode::F);
    }
    EXPECT_EQ(Log::CountContaining("an item template in weapons named 'MG'"), 1u);
    EXPECT_FALSE(Gone(shotgun));
    // The missing template is noticed before anything changes: the machine gun keeps its place, no
    // switch runs and the item stays.
    EXPECT_EQ(manager->allWeapons[0].get(), Weapon(0));
    EXPECT_TRUE(manager->canSwitch);
    EXPECT_FALSE(Gone(stray));
}

TEST_F(PickUpTest, MessagesFadeAfterTheirTimeAndTheOldestGoesBeyondFive) {
    for (int i = 0; i < 6; ++i) {
        // Emptied each time so that all six items count as refills.
        Weapon(0)->machineGun.clips = 0;
        pickUp->AssignWeapon(Item("MG"));
    }
    // AssignWeapon only appends; the list is cut back to five on the next step.
    EXPECT_EQ(pickUp->actionsList.size(), 6u);
    Steps(1);
    EXPECT_EQ(pickUp->actionsList.size(), 5u);
    StepSeconds(pickUp->messageTimeOut);
    EXPECT_TRUE(pickUp->actionsList.empty());
    EXPECT_TRUE(pickUp->timer.empty());
}

TEST_F(PickUpTest, WalkingInOffersTheItemAndLeavingAnotherItemKeepsIt) {
    const Ref<GameObject> item(Item("Shotgun", {0, 1, 0}));  // where the soldier stands
    GameObject* other = Item("Knife", {0, 1, 30});
    Steps(2);
    EXPECT_EQ(pickUp->WeaponToPick.get(), item.get());
    pickUp->AssignWeapon(other);
    pickUp->WeaponToPick = item.get();
    other->transform()->SetPosition({0, 1, 60});  // not the item in reach
    // Called directly, so the result depends on which item is left and not on when the physics
    // reports it.
    item->GetComponent<WeaponItem>()->OnTriggerExit(capsule);
    EXPECT_EQ(pickUp->WeaponToPick.get(), nullptr);
    pickUp->WeaponToPick = item.get();
    // Only the item on offer may withdraw the offer. Otherwise leaving one of two items lying
    // close together would lose the one still in reach.
    other->GetComponent<WeaponItem>()->OnTriggerExit(capsule);
    EXPECT_EQ(pickUp->WeaponToPick.get(), item.get());
}

// The launcher's visible grenades show while it has any; another kind leaves them alone.
TEST_F(PickUpTest, TheLaunchersGrenadesHideWhenItIsEmpty) {
    GameObject* shells = Object("Shells", {}, weaponObjects[1]->transform());
    GameObject* sight = Object("Sight", {}, weaponObjects[0]->transform());
    Weapon(1)->gameObject()->AddComponent<AmmoDeactivator>()->objectsToDeactivate.emplace_back(
        shells);
    auto* other = Weapon(0)->gameObject()->AddComponent<AmmoDeactivator>();
    other->objectsToDeactivate.emplace_back(sight);
    // The machine gun is in hand, so the launcher's object is off and its components would not be
    // updated.
    weaponObjects[1]->SetActive(true);
    // Going from 2 to 0 and back to 1 tests both hiding and showing again.
    for (int grenades : {2, 0, 1}) {
        Weapon(1)->grenadeLauncher.ammoCount = grenades;
        // The machine gun is empty in every round, yet its sight must stay, as the component
        // reacts to a launcher only.
        Weapon(0)->machineGun.bulletsLeft = 0;
        Steps(1);
        EXPECT_EQ(shells->activeSelf(), grenades != 0) << grenades;
        EXPECT_TRUE(sight->activeSelf());
    }
}

}  // namespace
