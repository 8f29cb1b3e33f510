// Shots at every level of the shipped GamePlay scene, at frame times from 1/120 s to 1/10 s:
// a clear shot at the terrorist's body always kills him, a shot at him behind a cover wall
// never does. Each shot is one headless run of the game with a scenario, as ctest runs them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScenarioRunner.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Physics.h"
#include "game/RunState.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr int kLevels[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr double kFrameTimes[] = {1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 15, 1.0 / 10};
// The layers the bullet's rays pass through: "Ignore Raycast", water and the effect layers.
constexpr int kShotLayers = ~((1 << 2) | (1 << 4) | (1 << 26) | (1 << 27) | (1 << 29));

constexpr double kLongestFlight = 15;  // s of frames, with the bullet-follow camera's slow motion

constexpr float kWallMargin = 0.5f;  // m a covered body stands inside the wall's edges

enum class Sight { Clear, Covered, Other };

// The hits of a ray from the sniper's own colliders outwards, nearest first.
std::vector<RaycastHit> HitsAlong(Vector3 from, Vector3 direction) {
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, direction, 1000, kShotLayers);
    std::erase_if(hits, [](const RaycastHit& hit) {
        return hit.collider->gameObject()->CompareTag("Player");
    });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool FirstIs(const std::vector<RaycastHit>& hits, const char* tag, float within) {
    return !hits.empty() && hits.front().distance < within &&
           hits.front().collider->gameObject()->CompareTag(tag);
}

// Whether the terrorist's body is in clear sight or behind a cover wall: both on the straight
// line to it and on the line the view is aimed along (which leads him by his walk).
Sight SightOfTheBody(Scene& scene) {
    const FPSController* player = scene.FindObjectOfType<FPSController>();
    const GameObject* body = nullptr;
    for (GameObject* part : GameObject::FindGameObjectsWithTag("Terrorist")) {
        body = part->name == "Body" ? part : body;
    }
    const Collider* collider = body ? body->GetComponent<Collider>() : nullptr;
    if (!player || !player->FPSCamera || !collider) {
        return Sight::Other;
    }
    Physics::SyncTransforms();  // the walk of this frame, as the bullet's next step sees it
    const Transform& view = *player->FPSCamera->transform();
    const Vector3 toBody = collider->bounds().center - view.position();
    const float distance = toBody.magnitude();
    const std::vector<RaycastHit> straight = HitsAlong(view.position(), toBody);
    const std::vector<RaycastHit> aimed = HitsAlong(view.position(), view.forward());
    if (FirstIs(straight, "Terrorist", distance + 1) && !FirstIs(aimed, "scene", distance)) {
        return Sight::Clear;
    }
    // Covered well inside the wall: also half a metre either side of the body.
    const auto coveredAt = [&](Vector3 offset) {
        return FirstIs(HitsAlong(view.position(), toBody + offset), "scene", distance);
    };
    if (FirstIs(aimed, "scene", distance) && coveredAt({}) && coveredAt({kWallMargin, 0, 0}) &&
        coveredAt({-kWallMargin, 0, 0})) {
        return Sight::Covered;
    }
    return Sight::Other;
}

// How far the terrorist's body is from the middle of the sniper's view, as a share of half the
// view's height: above 1 he is out of the scope.
float OffAxisShare(Scene& scene) {
    const FPSController* player = scene.FindObjectOfType<FPSController>();
    const GameObject* body = nullptr;
    for (GameObject* part : GameObject::FindGameObjectsWithTag("Terrorist")) {
        body = part->name == "Body" ? part : body;
    }
    if (!player || !player->FPSCamera || !body) {
        return 0;
    }
    const Transform& view = *player->FPSCamera->transform();
    const Vector3 toBody = body->transform()->position() - view.position();
    const float angle = Vector3::Angle(view.forward(), toBody);
    return angle / (player->FPSCamera->fieldOfView / 2);
}

// One shot's outcome, written down by the "shot_result" step.
struct ShotResult {
    int level = 0;
    bool sighted = false;  // the sight waited for came and the shot was fired
    bool killed = false;
    float offAxis = 0;  // the most the body strayed from the view's centre in flight, 1: edge
};
std::vector<ShotResult> results;
bool sightFound = false;

// {"wait_for_sight": "clear" | "covered", "seconds": S}: aims at the terrorist's body every
// frame, as aim_at does, until the aimed line meets him first or meets a cover wall in front
// of him, at most S seconds. The shot may follow in the next frame.
void WaitForSight(ScenarioContext& context, const json& step) {
    const Sight wanted = step["wait_for_sight"] == "clear" ? Sight::Clear : Sight::Covered;
    const int frames = static_cast<int>(step.value("seconds", 10.0) / context.frameSeconds());
    const json aim = {{"aim_at", {{"tag", "Terrorist"}, {"name", "Body"}}}};
    sightFound = false;
    for (int frame = 0; frame < frames && !sightFound; ++frame) {
        Scene& scene = context.engine().activeScene();
        if (!scene.FindObjectOfType<FPSController>() || !GameObject::FindWithTag("Terrorist")) {
            return;  // the run is over: the terrorist reached his door
        }
        FindScenarioStep("aim_at")->handler(context, aim);
        sightFound = SightOfTheBody(scene) == wanted;
        if (!sightFound) {
            context.RunFrames(1);
        }
    }
}

// {"shot_result": LEVEL}: frames until the terrorist is dead, at most 15 s (the bullet-follow
// camera may slow the flight down), then writes down whether the sight came and he died.
void WriteShotResult(ScenarioContext& context, const json& step) {
    const int frames = static_cast<int>(kLongestFlight / context.frameSeconds());
    float offAxis = OffAxisShare(context.engine().activeScene());
    for (int frame = 0; frame < frames && sightFound && !game::RunFlags::islevelWin; ++frame) {
        context.RunFrames(1);
        offAxis = std::max(offAxis, OffAxisShare(context.engine().activeScene()));
    }
    results.push_back(
        {step["shot_result"].get<int>(), sightFound, game::RunFlags::islevelWin, offAxis});
}

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The steps of one shot at the terrorist's body at `level` once the sight is as asked, after
// `wait` seconds of play.
void AddShot(json& steps, int level, const std::string& sight, float wait, int rifle = 1,
             int zoomStep = 0) {
    for (json step : json::array({{{"set",
                                    {{"MainMenuManager.LevelSelected", level},
                                     {"MainMenuManager.GunSelected", rifle},
                                     {"prefs.LevelsUnlocked", level}}}},
                                  {{"load", "GamePlay"}},
                                  {{"call", "GameManager.LetGo"}},
                                  {{"seconds", 1.5 + wait}},
                                  {{"gui", "Gun"}, {"value", zoomStep + 0.5}},
                                  {{"frames", 2}},
                                  {{"wait_for_sight", sight}, {"seconds", 10.0}},
                                  {{"button", "Fire1"}},
                                  {{"shot_result", level}}})) {
        steps.push_back(std::move(step));
    }
}

// Runs the steps headless at that frame time, as `longshot --headless --scenario` does, and
// returns the shots' outcomes; the game's own output is kept out of the test's.
std::vector<ShotResult> Play(const json& steps, double frameSeconds) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("longshot_shot_sweep_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << json{{"prefs", {{"Sound", 0}}}, {"steps", steps}}.dump();
    app::Options options;
    options.headless = true;
    options.scenario = file.string();
    options.frameSeconds = frameSeconds;
    options.assets = Assets().string();
    results.clear();
    std::ostringstream quiet;
    std::streambuf* shown = std::cout.rdbuf(quiet.rdbuf());
    const int exitCode = app::Game(options).Run();
    std::cout.rdbuf(shown);
    std::filesystem::remove(file);
    EXPECT_EQ(exitCode, 0) << quiet.str();
    return results;
}

class ShotSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenarioStep("wait_for_sight", WaitForSight, {"seconds"});
        RegisterScenarioStep("shot_result", WriteShotResult);
    }
};

// A bullet that tunnels at slow or hitching frames misses here.
TEST_F(ShotSweepTest, AClearShotKillsAtEveryLevelAndFrameTime) {
    json steps = json::array();
    for (const int level : kLevels) {
        AddShot(steps, level, "clear", 0);
    }
    for (const double frameSeconds : kFrameTimes) {
        for (const ShotResult& shot : Play(steps, frameSeconds)) {
            EXPECT_TRUE(shot.sighted)
                << "level " << shot.level << ": the terrorist never showed at " << frameSeconds;
            EXPECT_TRUE(shot.killed) << "level " << shot.level << " at --dt " << frameSeconds;
        }
    }
}

// Zoomed to the top step, the kick of either rifle leaves the target in the scope while the
// bullet flies, at every level.
TEST_F(ShotSweepTest, TheKickKeepsTheTargetInTheScopeThroughTheFlight) {
    for (const int rifle : {1, 2}) {
        json steps = json::array();
        for (const int level : kLevels) {
            AddShot(steps, level, "clear", 0, rifle, Gun::kTopZoomStep);
        }
        float worst = 0;
        for (const ShotResult& shot : Play(steps, 1.0 / 60)) {
            EXPECT_TRUE(shot.killed) << "rifle " << rifle << ", level " << shot.level;
            EXPECT_LT(shot.offAxis, 1) << "rifle " << rifle << ", level " << shot.level;
            worst = std::max(worst, shot.offAxis);
        }
        std::cout << "rifle " << rifle << ": the target strays at most " << worst
                  << " of half the scope's view\n";
    }
}

// Samples the walk every few seconds for a moment when a cover wall stands between the
// sniper and the terrorist, and shoots at him through it, at a fast and a slow frame time.
TEST_F(ShotSweepTest, CoverCoversAtEveryLevel) {
    json steps = json::array();
    for (const int level : kLevels) {
        for (const float wait : {0.0f, 4.0f, 8.0f, 12.0f}) {
            AddShot(steps, level, "covered", wait);
        }
    }
    std::map<int, std::pair<int, int>> table;  // level: shots through cover, kills
    for (const double frameSeconds : {1.0 / 60, 1.0 / 10}) {
        for (const ShotResult& shot : Play(steps, frameSeconds)) {
            table[shot.level].first += shot.sighted;
            table[shot.level].second += shot.sighted && shot.killed;
        }
    }
    std::cout << "level: shots through cover, kills\n";
    for (const auto& [level, counts] : table) {
        std::cout << level << ": " << counts.first << ", " << counts.second << "\n";
        EXPECT_EQ(counts.second, 0) << "level " << level << ": shots through cover killed";
    }
}

}  // namespace
