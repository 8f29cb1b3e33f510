#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ShippedSceneTest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// The training ground as the game loads it, one frame run.
class InfantrySceneTest : public ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        engine.AddSystem(physics);
        ASSERT_TRUE(engine.LoadNow("Infantry"))
            << "the scene file was refused: " << (Log::Lines().empty() ? "" : Log::Lines().back());
        engine.RunFrame(1.0 / 60.0);
    }
    void TearDown() override {
        engine.RemoveSystem(physics);
        ShippedSceneTest::TearDown();
    }

    Scene& scene() { return engine.activeScene(); }

    PhysicsWorld physics;
};

// Every field the generator wrote is one the components declare, every reference finds its
// object, and nothing complains in the first frame.
TEST_F(InfantrySceneTest, LoadsWithNothingReportedMissing) {
    for (const std::string& line : Log::Lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
    }
}

// A player finds every station from the start: each station's sign floats in front of the
// soldier's eye, no farther than 60 m, with nothing solid in between.
TEST_F(InfantrySceneTest, EveryStationIsInSightOfTheStart) {
    const Vector3 eye = scene().FindPath("Player/CameraHolder")->transform()->position();
    const std::vector<std::string> signs{"Course/Hangar/DARK HANGAR (G: light)",
                                         "Course/Stairs/STAIRS",
                                         "Course/LowPassage/CROUCH (C)",
                                         "Course/ProneGap/PRONE (Z)",
                                         "Course/Ramp/STEEP RAMP",
                                         "Course/Crates/CRATES",
                                         "Course/Watchtower/LADDER",
                                         "Course/Ferry/FERRY",
                                         "Course/Armory/ARMORY (F)",
                                         "Course/Range/RANGE"};
    for (const std::string& path : signs) {
        const GameObject* sign = scene().FindPath(path, true);  // hidden under the objective
        ASSERT_NE(sign, nullptr) << path;
        const Vector3 toSign = sign->transform()->position() - eye;
        // Inside the view when the soldier looks straight ahead at the start.
        EXPECT_LT(std::abs(std::atan2(toSign.x, toSign.z)), 45 / 57.3f) << path;
        if (path != "Course/Range/RANGE") {  // the range is where the armory leads
            EXPECT_LT(toSign.magnitude(), 60) << path;
        }
        for (const RaycastHit& hit :
             Physics::RaycastAll(eye, toSign.normalized(), toSign.magnitude())) {
            const GameObject* struck = hit.collider->gameObject();
            EXPECT_TRUE(struck->transform()->root()->gameObject()->CompareTag("Player"))
                << path << " hidden by " << struck->Path();
        }
    }
}

}  // namespace
