/*
 * Checks how the holder of a post's rifles turns the menu's choice into one rifle in hand, and how
 * its commands reach that rifle and no other. The choice is applied in the first frame, so a test
 * sets GunSelected, the list order or the camera before that frame and reads the result after it.
 * GunIndex, CurrentGun and the rifles' active flags are checked separately, because a refused
 * switch can leave them disagreeing.
 */
#include "PlayerFixture.h"
#include "engine/Log.h"

using namespace engine;

namespace {

class GunHanddleTest : public PlayerTest {
protected:
    // The post with both rifles, the menu's choice made before it starts.
    void MakePost(int gunSelected,
                  std::initializer_list<const char*> rifles = {"Barret", "Blast"}) {
        // GunSelected is static and outlives a test, so it is set on each call rather than left at
        // its last value.
        MainMenuManager::GunSelected = gunSelected;
        MakePlayer();
        MakeHolder(rifles);
        Steps(1);
    }
    bool On(size_t rifle) const { return guns[rifle]->gameObject()->activeSelf(); }
};

TEST_F(GunHanddleTest, TheMenusChoicePutsThatRifleInHandAndTheOthersAway) {
    struct Case {
        int gunSelected;
        Gun* (*expected)(const std::vector<Gun*>&);
        bool barretOn, blastOn;
        int gunIndex;
    };
    const Case cases[] = {
        {1, [](const std::vector<Gun*>& g) { return g[0]; }, true, false, 0},
        {2, [](const std::vector<Gun*>& g) { return g[1]; }, false, true, 1},
        // No choice: the rifles stay as placed and nothing is in hand.
        {0, [](const std::vector<Gun*>&) { return static_cast<Gun*>(nullptr); }, true, true, 0},
        {3, [](const std::vector<Gun*>&) { return static_cast<Gun*>(nullptr); }, true, true, 0},
    };
    for (const Case& c : cases) {
        // Each pass builds a new post; guns[0] and guns[1] must mean this pass's rifles, so the
        // pointers of the last one go first.
        guns.clear();
        MakePost(c.gunSelected);
        EXPECT_EQ(holder->CurrentGun.get(), c.expected(guns)) << "choice " << c.gunSelected;
        EXPECT_EQ(holder->GunIndex, c.gunIndex) << "choice " << c.gunSelected;
        EXPECT_EQ(On(0), c.barretOn) << "choice " << c.gunSelected;
        EXPECT_EQ(On(1), c.blastOn) << "choice " << c.gunSelected;
        EXPECT_EQ(guns[0]->Active, c.barretOn) << "choice " << c.gunSelected;
        ASSERT_EQ(holder->Guns.size(), 2u) << "filled from the rifles below, in order";
        EXPECT_EQ(holder->Guns[0].get(), guns[0]);
    }
}

TEST_F(GunHanddleTest, EveryRifleGetsTheViewCameraAndItsFieldOfView) {
    MakePost(1);
    for (Gun* gun : guns) {
        EXPECT_EQ(gun->NormalCamera.get(), view);
        EXPECT_EQ(gun->fovTemp, 50);
    }
}

TEST_F(GunHanddleTest, TheDesignersListOrderDecidesWhichRifleIsWhich) {
    MainMenuManager::GunSelected = 1;
    MakePlayer();
    MakeHolder({"Barret", "Blast"});
    // A list filled before the first frame is kept as it stands. Choice 1 takes entry 0, here
    // guns[1], and Barret as entry 1 goes off.
    holder->Guns = {guns[1], guns[0]};
    Steps(1);
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
    EXPECT_FALSE(On(0));
}

TEST_F(GunHanddleTest, ChoiceTwoWithOneRifleLeavesItOffAndCommandsAreIgnored) {
    // Choice 2 asks for index 1 in a list of one. Unlike choices 0 and 3, which leave the rifles
    // on, it switches off the rifle there is.
    MakePost(2, {"Barret"});
    EXPECT_FALSE(On(0));
    EXPECT_EQ(holder->CurrentGun.get(), nullptr);
    EXPECT_EQ(holder->GunIndex, 0);
    // Runs out the fire-rate wait, so an unfired cartridge below comes from the empty hand and not
    // from the wait.
    Steps(30);
    holder->Shoot();
    holder->ZoomToggle();
    holder->Zoom();
    holder->Reload();
    holder->ZoomAdjust(1);
    holder->OffsetAdjust({1, 1});
    holder->HoldBreath(0);
    EXPECT_EQ(guns[0]->AmmoIn, 1);
    EXPECT_EQ(guns[0]->Offset, Vector2::zero());
    EXPECT_EQ(controller->breathHolderValtarget, 1);
}

TEST_F(GunHanddleTest, SwitchingToTheNextRifleWrapsAfterTheLast) {
    MakePost(2);
    // Index 1 is the last of two, so the next one is 0; the second call goes back to 1.
    holder->SwitchGun();
    EXPECT_EQ(holder->GunIndex, 0);
    EXPECT_EQ(holder->CurrentGun.get(), guns[0]);
    EXPECT_TRUE(On(0));
    EXPECT_FALSE(On(1));
    holder->SwitchGun();
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
}

TEST_F(GunHanddleTest, AnIndexOutOfRangePutsEveryRifleAwayAndKeepsTheChoice) {
    MakePost(1);
    // Index 5 matches no rifle, so both go off while GunIndex and CurrentGun still name guns[0].
    // CurrentGun being set therefore does not mean that its rifle is active.
    holder->SwitchGun(5);
    EXPECT_FALSE(On(0));
    EXPECT_FALSE(On(1));
    EXPECT_EQ(holder->GunIndex, 0);
    EXPECT_EQ(holder->CurrentGun.get(), guns[0]);
    holder->SwitchGun(-1);
    EXPECT_FALSE(On(0));
}

TEST_F(GunHanddleTest, SwitchingIsIgnoredWhileTheViewCameraIsOff) {
    MakePost(1);
    view->SetEnabled(false);
    holder->SwitchGun(1);
    EXPECT_EQ(holder->CurrentGun.get(), guns[0]);
    EXPECT_TRUE(On(0));
    EXPECT_FALSE(On(1));
}

TEST_F(GunHanddleTest, CommandsGoToTheRifleInHand) {
    MakePost(2);
    Gun& blast = *guns[1];
    blast.ZoomFOVLists = {10, 20, 30};
    Steps(30);  // past the first fire-rate wait
    holder->Shoot();
    EXPECT_EQ(blast.AmmoIn, 0);
    EXPECT_EQ(blast.gunState, Gun::kCooldown);
    EXPECT_EQ(guns[0]->AmmoIn, 1);
    holder->ZoomToggle();
    EXPECT_EQ(blast.IndexZoom, 1);
    holder->ZoomAdjust(1);
    EXPECT_EQ(blast.IndexZoom, 2);
    // The argument is a direction, not an amount: 1 steps up and 0 steps down, here from 2 to 1.
    holder->ZoomAdjust(0);
    EXPECT_EQ(blast.IndexZoom, 1);
    holder->Zoom();
    EXPECT_FALSE(blast.Zooming) << "ZoomToggle zoomed, Zoom flips it back";
    holder->OffsetAdjust({2, -1});
    EXPECT_EQ(blast.Offset, Vector2(2, -1));
    holder->HoldBreath(0);
    EXPECT_EQ(controller->breathHolderValtarget, 0);
    holder->HoldBreath(1);
    EXPECT_EQ(controller->breathHolderValtarget, 1);
}

TEST_F(GunHanddleTest, ReloadOnlyWhileReady) {
    MakePost(1);
    Gun& barret = *guns[0];
    barret.Clip = 12;
    barret.gunState = Gun::kBoltCycle;
    holder->Reload();
    EXPECT_EQ(barret.gunState, Gun::kBoltCycle) << "ignored while the bolt cycles";
    EXPECT_EQ(barret.Clip, 12);
    barret.gunState = Gun::kReady;
    holder->Reload();
    EXPECT_EQ(barret.gunState, Gun::kReloadStart);
    EXPECT_EQ(barret.Clip, 12) << "topped up, not dropped";
}

TEST_F(GunHanddleTest, DesignerButtonsReachTheCommandsByName) {
    MakePost(1);
    std::string error;
    // The operation is given a Vector3 and Offset keeps x and y; z is dropped.
    EXPECT_TRUE(holder->CallOperation("OffsetAdjust", {Vector3(1, 2, 0)}, &error)) << error;
    EXPECT_EQ(guns[0]->Offset, Vector2(1, 2));
    EXPECT_TRUE(holder->CallOperation("SwitchGun", {1}, &error)) << error;
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
    EXPECT_TRUE(holder->CallOperation("HoldBreath", {0}, &error)) << error;
}

TEST_F(GunHanddleTest, AMissingViewCameraIsLoggedAndNothingIsSwitched) {
    MainMenuManager::GunSelected = 1;
    MakePlayer();
    MakeHolder({"Barret", "Blast"});
    // Cleared before the first frame, where the choice would be applied. Both rifles then stay on,
    // as with no choice.
    holder->FPScamera = nullptr;
    Steps(1);
    EXPECT_TRUE(Log::Contains("Player: GunHanddle needs its view camera (FPScamera)"));
    EXPECT_EQ(holder->CurrentGun.get(), nullptr);
    EXPECT_TRUE(On(0));
    EXPECT_TRUE(On(1));
}

}  // namespace
