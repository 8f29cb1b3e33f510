// Loading a scene file of 5,000 objects against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"

using namespace engine;

namespace {

// A walker as a level designer would place one: a few numbers, a path and a reference.
class Walker : public Behaviour {
public:
    // WriteScene's component entries use these same names as keys, for all but loop, so a member
    // renamed here has to be renamed there too.
    void Fields(FieldVisitor& visitor) override {
        FIELD(speed);
        FIELD(loop);
        FIELD(label);
        FIELD(path);
        FIELD(target);
    }
    float speed = 1;
    bool loop = true;
    std::string label;
    std::vector<Vector3> path;
    Ref<GameObject> target;
};

// A count of 0 writes an empty objects array, since the modulo by count is only reached inside the
// loop.
std::filesystem::path WriteScene(int count) {
    nlohmann::json objects = nlohmann::json::array();
    // Names built by appending, which GCC 12's optimiser reads without a false overlap warning.
    const auto named = [](const char* prefix, int number) {
        return std::string(prefix).append(std::to_string(number));
    };
    // Targets form a ring, so each reference names an id that exists: with 5000 walkers, w0 points
    // to w1 and w4999 wraps round to w0. All but the last point to an object further down the
    // file.
    for (int i = 0; i < count; ++i) {
        objects.push_back({{"name", named("Walker", i)},
                           {"id", named("w", i)},
                           {"tag", "Civillian"},
                           {"position", {i * 0.5, 0, i * 0.25}},
                           {"rotation", {0, i % 360, 0}},
                           {"components",
                            {{{"type", "Walker"},
                              {"speed", 1.5},
                              {"label", "walker"},
                              {"path", {{0, 0, 0}, {10, 0, 5}, {20, 0, 0}}},
                              {"target", {{"id", named("w", (i + 1) % count)}}}}}}});
    }
    const auto file = std::filesystem::temp_directory_path() / "longshot_bench_scene.json";
    // The unnamed stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump();
    return file;
}

const std::filesystem::path& SceneFile() {
    // Runs once, on the first call from either benchmark, and both call it before their timing
    // loops, so building the file is not measured.
    static const std::filesystem::path file = [] {
        Log::SetEcho(false);
        RegisterEngineComponents(ComponentRegistry::Instance());
        ComponentRegistry::Instance().Register<Walker>("Walker");
        return WriteScene(5000);
    }();
    return file;
}

void BM_SceneLoad_Engine(benchmark::State& state) {
    const auto& file = SceneFile();
    for (auto _ : state) {
        // A fresh scene each time keeps objects from piling up; its construction and destruction
        // are timed too.
        Scene scene("Bench", 0);
        std::string error;
        if (!LoadSceneFile(scene, file, error)) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(scene.objectCount());
    }
}
BENCHMARK(BM_SceneLoad_Engine)->Unit(benchmark::kMillisecond);

// Reading and parsing the same file with nlohmann alone.
void BM_SceneLoad_Baseline(benchmark::State& state) {
    const auto& file = SceneFile();
    for (auto _ : state) {
        // Opened anew each iteration, so reading is timed along with parsing.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = nlohmann::json::parse(text.str());
        benchmark::DoNotOptimize(parsed.size());
    }
}
BENCHMARK(BM_SceneLoad_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
