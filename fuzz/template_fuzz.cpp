// Template files: any bytes instanced by a scene load, or are refused with a message, never a
// crash.
#include "FuzzGame.h"
#include "engine/SceneLoader.h"

namespace {

constexpr int kFuzzSceneIndex = 91;

engine::Engine& Game() {
    // The static's initialiser runs once, at the first input, so the scene is written and added a
    // single time and later inputs reuse the same engine.
    static engine::Engine& engine = [&]() -> engine::Engine& {
        FuzzGame& game = FuzzGame::Instance();
        // Two entries name the same template, so one load asks for it twice.
        const std::string scene = R"({"objects": [{"instance": "Fuzz"}, {"instance": "Fuzz"}]})";
        const auto file = WriteFuzzFile(
            "scenes/Instances.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
        game.engine.AddScene(engine::JsonScene("Instances", kFuzzSceneIndex, file));
        return game.engine;
    }();
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = Game();
    // Each input replaces the template on disk before the load below; the scene that names it
    // stays the same.
    WriteFuzzFile("templates/Fuzz.json", data, size);
    engine::SetAssetRoot(FuzzFolder());
    if (engine.LoadNow(kFuzzSceneIndex)) {
        engine.RunFrame(1.0 / 60.0);
    }
    engine::SetAssetRoot({});
    ForgetLog();
    return 0;
}
