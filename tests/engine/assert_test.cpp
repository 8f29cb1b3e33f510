/*
 * Checks that a broken assertion reaches the installed handler and that the code then carries on
 * along its safe path. The fixture swaps in a handler that appends to the shared list of broken
 * conditions, and puts the previous handler back after each test. What the list must hold depends
 * on kAssertsOn, while the returned values and the engine's behaviour are expected to be the same
 * either way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Assert.h"
#include "engine/Time.h"

using namespace engine;

namespace {

std::vector<std::string> broken;  // what the test handler was told

// Joins condition and note with a bar; an empty note leaves the condition alone.
void Record(const char* condition, const char*, int, const char* note) {
    broken.push_back(std::string(condition) + (*note ? std::string(" | ") + note : ""));
}

class AssertTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        broken.clear();
        previous_ = SetAssertHandler(Record);
    }
    void TearDown() override { SetAssertHandler(previous_); }

    AssertHandler previous_ = nullptr;
};

int Guarded(int* value) {
    if (!LONGSHOT_ASSERT(value != nullptr, "no value")) {
        return -1;  // the release path
    }
    return *value;
}

TEST_F(AssertTest, TheMacroYieldsItsConditionAndTellsTheHandlerWhenOn) {
    int seven = 7;
    EXPECT_EQ(Guarded(&seven), 7);
    EXPECT_TRUE(broken.empty());
    EXPECT_EQ(Guarded(nullptr), -1) << "the safe path runs in every build";
    if (kAssertsOn) {
        EXPECT_EQ(broken, std::vector<std::string>{"value != nullptr | no value"});
    } else {
        EXPECT_TRUE(broken.empty());
    }
}

// A behaviour that breaks the frame order from inside its own Update.
struct Reentrant : Behaviour {
    Engine* engine = nullptr;
    int updates = 0;
    void Update() override {
        // Counted so that a nested frame, if one did run, would not start another without end.
        if (++updates == 1) {
            engine->RunFrame(1.0 / 60.0);
            engine->LoadNow("Test0");
        }
    }
};

TEST_F(AssertTest, AFrameStartedOrASceneSwappedInsideAFrameIsRefusedSafely) {
    Reentrant* reentrant = nullptr;
    Scene& first = Load([&](Scene& scene) {
        reentrant = scene.CreateHeldObject("R")->AddComponent<Reentrant>();
        reentrant->engine = &engine;
    });
    const auto frame = Time::frameCount();
    Frames(1);
    EXPECT_EQ(Time::frameCount(), frame + 1) << "no frame ran inside the frame";
    EXPECT_NE(&engine.activeScene(), &first) << "the load waited for the frame's end";
    EXPECT_EQ(engine.activeScene().name(), "Test0");
    if (kAssertsOn) {
        // RunFrame is called before LoadNow, so its report comes first.
        ASSERT_EQ(broken.size(), 2u);
        EXPECT_NE(broken[0].find("RunFrame from inside a frame"), std::string::npos);
        EXPECT_NE(broken[1].find("LoadNow during a frame"), std::string::npos);
    }
}

}  // namespace
