/*
 * Checks how a WeaponManager picks the weapon in hand: at creation, by key, by wheel and through
 * RequestSwitch. The tests arm the soldier through the rig fixture, step the engine, then compare
 * the manager's index, canSwitch and SelectedWeapon with which weapon objects are switched on. A
 * switch takes time: index changes at once, the new object appears only after SwitchTime, and
 * canSwitch is false in between. A test that wants a second switch must therefore step past
 * SwitchTime first.
 */
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "infantry/weapons/WeaponRigFixture.h"

using namespace engine;

namespace {

class ManagerTest : public WeaponRigTest {
protected:
    // Three carried knives and one knife left in the holder for a pick-up.
    void ArmThree(int firstIndex) {
        // The order here gives the places used by Shown and Weapon, so the spare is place 3, while
        // allWeapons ends at place 2.
        ArmSoldier({{"Knife A"}, {"Knife B"}, {"Knife C"}, {"Spare", gunType::KNIFE, false}},
                   firstIndex);
        Steps(1);
    }
};

TEST_F(ManagerTest, CreationTakesTheFirstWeaponInAndKnowsEveryWeaponUnderTheHolder) {
    ArmThree(1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(3));
    // Three carried weapons and the spare: this list also counts what the soldier doesn't carry.
    EXPECT_EQ(manager->availableWeapons.size(), 4u);
    EXPECT_TRUE(manager->canSwitch);
    EXPECT_TRUE(Weapon(1)->canFire);
    EXPECT_EQ(manager->SelectedWeapon.get(), Weapon(1));
    ASSERT_NE(manager->CurrentWeaponStatus(), nullptr);
    EXPECT_EQ(manager->CurrentWeaponStatus()->name, "Knife B");
}

// Next wraps from the last to the first, previous from the first to the last.
struct SwitchCase {
    int start;
    int key;
    int expected;
};

class SwitchKeyTest : public ManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchKeyTest, KeysSwitchWithWrapAroundAfterThePutAwayPause) {
    const SwitchCase c = GetParam();
    ArmThree(c.start);
    PressKey(c.key);
    EXPECT_EQ(manager->index, c.expected);
    EXPECT_FALSE(manager->canSwitch);
    // Put away at once, still shown until the pause is over.
    EXPECT_TRUE(Shown(c.start));
    EXPECT_FALSE(Weapon(c.start)->canFire);
    EXPECT_FALSE(Shown(c.expected));
    // The extra 0.05 s keeps the checks off the very step on which the pause ends.
    StepSeconds(manager->SwitchTime + 0.05f);
    EXPECT_FALSE(Shown(c.start));
    EXPECT_TRUE(Shown(c.expected));
    EXPECT_TRUE(Weapon(c.expected)->canFire);
    EXPECT_TRUE(manager->canSwitch);
    EXPECT_EQ(manager->SelectedWeapon.get(), Weapon(c.expected));
}

// Alpha2 is next and Alpha1 previous. The first two cases cross an end of the three carried
// weapons (2 to 0, 0 to 2); the other two stay inside.
INSTANTIATE_TEST_SUITE_P(WrapAround, SwitchKeyTest,
                         ::testing::Values(SwitchCase{2, KeyCode::Alpha2, 0},
                                           SwitchCase{0, KeyCode::Alpha1, 2},
                                           SwitchCase{0, KeyCode::Alpha2, 1},
                                           SwitchCase{2, KeyCode::Alpha1, 1}));

TEST_F(ManagerTest, AKeyDuringASwitchDoesNothing) {
    ArmThree(0);
    PressKey(KeyCode::Alpha2);
    // This wait and the steps of the two presses below must together stay shorter than SwitchTime,
    // or the keys would no longer fall inside the switch.
    StepSeconds(0.2f);
    PressKey(KeyCode::Alpha2);
    PressKey(KeyCode::Alpha1);
    EXPECT_EQ(manager->index, 1);
    StepSeconds(manager->SwitchTime);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(2));
}

TEST_F(ManagerTest, BothKeysInOneFrameSwitchToTheNextOnly) {
    ArmThree(1);
    Input::PressKey(KeyCode::Alpha1);
    Input::PressKey(KeyCode::Alpha2);
    Steps(1);
    // From 1, the previous key alone would give 0 and both in turn 1 again, so 2 proves that only
    // the next key counted.
    EXPECT_EQ(manager->index, 2);
}

TEST_F(ManagerTest, TheWheelAndTheTabsSwitchThroughTheSameRoutine) {
    ArmThree(0);
    Input::AddScroll({0, -1});  // towards the player: next
    Steps(1);
    EXPECT_EQ(manager->index, 1);
    EXPECT_FALSE(manager->RequestSwitch(2));  // a switch runs
    StepSeconds(manager->SwitchTime + 0.05f);
    Input::AddScroll({0, 1});  // away: previous
    Steps(1);
    EXPECT_EQ(manager->index, 0);
    StepSeconds(manager->SwitchTime + 0.05f);
    EXPECT_FALSE(manager->RequestSwitch(0));  // already in hand
    // Place 3 exists under the holder, but a request is an index into allWeapons, which ends at 2.
    EXPECT_FALSE(manager->RequestSwitch(3));  // not carried
    EXPECT_TRUE(manager->RequestSwitch(2));
    StepSeconds(manager->SwitchTime + 0.05f);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
}

TEST_F(ManagerTest, OneWeaponIgnoresTheKeys) {
    ArmSoldier({{"Only"}});
    Steps(1);
    PressKey(KeyCode::Alpha2);
    EXPECT_EQ(manager->index, 0);
    // Next would wrap from 0 to 0, so index alone proves nothing; canSwitch still being true shows
    // that no switch began.
    EXPECT_TRUE(manager->canSwitch);
    EXPECT_EQ(manager->SelectedWeapon.get(), Weapon(0));
}

TEST_F(ManagerTest, PausedTimeIgnoresTheKeysAndKeepsTheSelection) {
    ArmThree(0);
    Time::SetTimeScale(0);
    // Cleared by hand so that a refresh during the paused step would show.
    manager->SelectedWeapon = nullptr;
    PressKey(KeyCode::Alpha2);
    EXPECT_EQ(manager->index, 0);
    EXPECT_EQ(manager->SelectedWeapon.get(), nullptr);  // not refreshed while paused
}

// A switch from a weapon whose object is off sends no "deselectWeapon" and still waits.
TEST_F(ManagerTest, ASwitchFromAHiddenWeaponStillWaits) {
    ArmThree(0);
    // Putting a weapon away clears canFire, so it is set here to reveal whether the hidden weapon
    // got the message.
    Weapon(2)->canFire = true;
    manager->StartCoroutine(manager->SwitchWeapons(weaponObjects[2], weaponObjects[1]));
    EXPECT_TRUE(Weapon(2)->canFire);
    StepSeconds(manager->SwitchTime - 0.1f);
    EXPECT_FALSE(Shown(1));
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown(1));
}

TEST_F(ManagerTest, ABadFirstIndexIsToldOnceAndNothingIsTakenIn) {
    // Index 5 with two weapons: three steps must give one message, and the status is null instead
    // of a read past the list.
    ArmSoldier({{"Knife A"}, {"Knife B"}}, 5);
    Steps(3);
    EXPECT_EQ(Log::CountContaining("allWeapons[5]"), 1u);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(manager->CurrentWeaponStatus(), nullptr);
}

}  // namespace
