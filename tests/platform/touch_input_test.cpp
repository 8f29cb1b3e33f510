/*
 * Checks how TouchInput answers key, button and axis queries from switched-on controls and falls
 * back to the engine's Input where none maps the name. Tests queue presses and motion in Input,
 * open a frame with BeginFrame, then query; FakeControl supplies the on-screen side from plain
 * maps. Input and the list of switched-on controls are shared between tests, so Input is reset
 * around each one and a control must leave the list when it is destroyed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "platform/TouchInput.h"

using engine::Input;
using platform::TouchControl;
using platform::TouchInput;
namespace KeyCode = engine::KeyCode;

namespace {

// An on-screen control that maps what the test gives it.
class FakeControl : public TouchControl {
public:
    // A missing key means the control has no answer, while a stored false is an answer and beats
    // the mouse or keyboard.
    std::map<int, bool> keysDown;
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // query.
    std::map<std::string, bool, std::less<>> buttonsDown;
    std::map<std::string, bool, std::less<>> buttonsHeld;
    std::map<std::string, float, std::less<>> axes;

    std::optional<bool> KeyDown(int code) const override { return Find(keysDown, code); }
    std::optional<bool> ButtonDown(std::string_view name) const override {
        return Find(buttonsDown, name);
    }
    std::optional<bool> ButtonHeld(std::string_view name) const override {
        return Find(buttonsHeld, name);
    }
    std::optional<float> Axis(std::string_view name) const override { return Find(axes, name); }

private:
    template <class Map, class Key>
    static std::optional<typename Map::mapped_type> Find(const Map& map, const Key& key) {
        auto found = map.find(key);
        if (found == map.end()) {
            return std::nullopt;
        }
        return found->second;
    }
};

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(TouchInputTest, WithoutControlsTheEngineInputAnswers) {
    Input::PressKey(KeyCode::Escape);
    Input::PressMouseButton(0);
    // Axis values are a tenth of the motion: 20 gives 2.0 and -10 gives -1.0.
    Input::AddMouseMotion(20, -10);
    Input::BeginFrame();
    EXPECT_TRUE(TouchInput::GetKeyDown(27));
    EXPECT_FALSE(TouchInput::GetKeyDown(114));
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire1"));
    EXPECT_TRUE(TouchInput::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse Y"), -1.0f);

    EXPECT_FALSE(TouchInput::GetButton("NoSuchButton"));
    EXPECT_FALSE(TouchInput::GetButtonDown("NoSuchButton"));
    EXPECT_EQ(TouchInput::GetAxis("NoSuchAxis"), 0.0f);
}

TEST_F(TouchInputTest, SwitchedOnControlAnswersWhatItMapsAndOnlyThat) {
    Input::PressKey(KeyCode::R);
    Input::PressMouseButton(0);
    Input::AddMouseMotion(50, 0);
    Input::BeginFrame();

    FakeControl pad;
    pad.keysDown[KeyCode::Escape] = true;
    pad.buttonsHeld["Fire1"] = false;  // mapped and not pressed: overrides the mouse
    pad.axes["Mouse X"] = 0.75f;
    pad.axes["Look"] = 1.5f;  // a name only the control knows

    EXPECT_TRUE(TouchInput::GetButton("Fire1"));  // not switched on yet
    pad.SetSwitchedOn(true);
    EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::R));  // unmapped: the keyboard answers
    EXPECT_TRUE(TouchInput::GetButtonDown("Fire1"));  // unmapped query of the same button
    EXPECT_FALSE(TouchInput::GetButton("Fire1"));
    EXPECT_EQ(TouchInput::GetAxis("Mouse X"), 0.75f);
    EXPECT_EQ(TouchInput::GetAxis("Look"), 1.5f);

    // Switching off hands the queries back to Input: Fire1 is held by the mouse again and 50 units
    // of motion read 5.0.
    pad.SetSwitchedOn(false);
    EXPECT_FALSE(TouchInput::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(TouchInput::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 5.0f);
}

TEST_F(TouchInputTest, SeveralControlsCombineAndDestroyedOnesLeave) {
    FakeControl left;
    left.buttonsHeld["Fire1"] = false;
    left.axes["Mouse X"] = 0.5f;
    left.SetSwitchedOn(true);
    left.SetSwitchedOn(true);  // twice is once
    {
        // right is destroyed while still switched on, so the count of 1 after the block depends on
        // its destruction taking it off the list.
        auto right = std::make_unique<FakeControl>();
        right->buttonsHeld["Fire1"] = true;
        right->axes["Mouse X"] = -0.25f;
        right->SetSwitchedOn(true);
        EXPECT_EQ(TouchInput::Controls().size(), 2u);
        // One control holding the button outweighs another's false, and axis values add up: 0.5 -
        // 0.25 = 0.25.
        EXPECT_TRUE(TouchInput::GetButton("Fire1"));
        EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 0.25f);
    }
    ASSERT_EQ(TouchInput::Controls().size(), 1u);
    EXPECT_FALSE(TouchInput::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 0.5f);
}

}  // namespace
