// Scene files: any bytes load as a scene that runs a few frames, or are refused with a
// message, never a crash.
#include "FuzzGame.h"
#include "engine/SceneLoader.h"

namespace {

constexpr int kFuzzSceneIndex = 90;

engine::Engine& Game() {
    static engine::Engine& engine = [&]() -> engine::Engine& {
        FuzzGame& game = FuzzGame::Instance();
        game.engine.AddScene(
            engine::JsonScene("Fuzz", kFuzzSceneIndex, FuzzFolder() / "scenes/Fuzz.json"));
        return game.engine;
    }();
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = Game();
    WriteFuzzFile("scenes/Fuzz.json", data, size);
    if (engine.LoadNow(kFuzzSceneIndex)) {
        engine.RunFrame(1.0 / 60.0);
        engine.RunFrame(1.0 / 60.0);
    }
    ForgetLog();
    return 0;
}
