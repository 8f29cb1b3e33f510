/*
 * Calls operations of the player's controller, rifle and holder by name and checks the state they
 * leave, then follows a rifle that starts switched off. The fixture builds a player with two
 * rifles and runs a frame before each of its tests. The last test uses the plain PlayerTest, so it
 * can set the menu's choice before anything starts.
 */
#include "PlayerFixture.h"
#include "sniper/register_bullet_components.h"

using namespace engine;

namespace {

// Designer buttons, timed calls and scenarios reach the sniper player's operations by their
// names, with int, float, bool, text and [x, y, z] arguments.
class CommandsByNameTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        RegisterBulletComponents(ComponentRegistry::Instance());
        MakePlayer();
        MakeHolder({"Barret", "Blast"});
        Steps(1);
    }
    template <class Target>
    void Call(Target& target, const char* name, std::vector<Value> args) {
        std::string error;
        EXPECT_TRUE(target.CallOperation(name, args, &error)) << name << ": " << error;
    }
};

TEST_F(CommandsByNameTest, ThePlayerControllersLookAndAngleOperations) {
    Call(*controller, "Aim", {Vector3(0.5f, -0.25f, 0)});
    // The operation is given three numbers but the direction keeps two, so z is dropped.
    EXPECT_EQ(controller->mouseDirection, Vector2(0.5f, -0.25f));
    // Mixes a float with two ints; only the acceptance of the call is checked, not the clamped
    // angle.
    Call(*controller, "ClampAngle", {370.0f, -60, 60});
}

TEST_F(CommandsByNameTest, TheRifleTakesItsAimOffset) {
    Call(*guns[0], "OffsetAdjust", {Vector3(1, -2, 0)});
    Call(*guns[0], "OffsetAdjust", {Vector3(0.5f, 0, 0)});
    // Offsets add up across calls: 1 + 0.5 = 1.5 and -2 + 0 = -2.
    EXPECT_EQ(guns[0]->Offset, Vector2(1.5f, -2));
}

TEST_F(CommandsByNameTest, TheHolderSwitchesToTheNextRifleWithoutAnArgument) {
    ASSERT_EQ(holder->GunIndex, 0);
    Call(*holder, "SwitchGun", {});
    EXPECT_EQ(holder->CurrentGun.get(), guns[1]);
    Call(*holder, "SwitchGun", {});
    EXPECT_EQ(holder->CurrentGun.get(), guns[0]) << "wraps after the last";
    Call(*holder, "SwitchGun", {1});
    EXPECT_EQ(holder->GunIndex, 1);
    std::string error;
    // One argument too many makes the call fail and fills in the error text.
    EXPECT_FALSE(holder->CallOperation("SwitchGun", {1, 2}, &error));
    EXPECT_FALSE(error.empty());
    Call(*holder, "Hide", {std::string("Player/View/Barret"), false});
    EXPECT_TRUE(guns[1]->gameObject()->activeSelf()) << "Hide does nothing";
}

// The second rifle sits switched off under the view until the menu's choice takes it.
TEST_F(PlayerTest, ARiflePlacedSwitchedOffRestsWhereTheDesignerPutItWhenChosen) {
    MainMenuManager::GunSelected = 2;
    MakePlayer();
    MakeHolder({"Barret"});
    const Vector3 designed{0.2f, -0.24f, 0.35f};
    GameObject* blast = Object("Blast", {}, view->transform());
    blast->transform()->SetLocalPosition(designed);
    // Switched off before the Gun is added, so the rifle is never active until the holder chooses
    // it.
    blast->SetActive(false);
    guns.push_back(blast->AddComponent<Gun>());
    holder->Guns = {guns[0], guns[1]};
    Steps(1);
    ASSERT_EQ(holder->CurrentGun.get(), guns[1]);
    // The designed position is kept as the rest pose, although the rifle itself already stands
    // about a unit lower, near y = -0.24 - 1 = -1.24.
    EXPECT_EQ(guns[1]->positionTemp, designed);
    EXPECT_NEAR(blast->transform()->localPosition().y, designed.y - 1, 0.05f)
        << "it rises from a unit below";
    // Enough frames for the rise to finish. The rifle settles 0.015 above the designed height, at
    // y = -0.225.
    Steps(300);
    EXPECT_NEAR(
        Vector3::Distance(blast->transform()->localPosition(), designed + Vector3(0, 0.015f, 0)), 0,
        1e-3f);
    holder->SwitchGun(0);
    holder->SwitchGun(1);
    // A rest pose read again at this switch would be the settled one, 0.015 too high, and would
    // drift with each change of rifle.
    EXPECT_EQ(guns[1]->positionTemp, designed) << "switching back keeps the rest pose";
}

}  // namespace
