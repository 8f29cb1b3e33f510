// The UI's share of a main-menu frame (its pass after Update and its drawing pass) with nothing
// changed since the frame before, against the same frame after a one-pixel resize, which works
// out every rectangle and places every grid again.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "engine/Screen.h"

using namespace engine;

namespace {

// The main menu past its splash, on its home panel.
struct MenuHome : HeadlessGame {
    MenuHome() {
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        loaded = engine.LoadNow("MainMenu");
        for (int frame = 0; loaded && frame < 4 * 60; ++frame) {
            engine.RunFrame(1.0 / 60.0);
        }
    }
    void UiFrame() {
        ui.AfterUpdate(engine.activeScene());
        ui.EndGuiPass(GuiPass::Repaint);
    }
    bool loaded = false;
};

void BM_MenuUiFrame_Engine(benchmark::State& state) {
    MenuHome menu;
    if (!menu.loaded) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    for (auto _ : state) {
        menu.UiFrame();
    }
}
BENCHMARK(BM_MenuUiFrame_Engine);

void BM_MenuUiFrame_Baseline(benchmark::State& state) {
    MenuHome menu;
    if (!menu.loaded) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    int width = Screen::kHeadlessWidth;
    for (auto _ : state) {
        width =
            width == Screen::kHeadlessWidth ? Screen::kHeadlessWidth + 1 : Screen::kHeadlessWidth;
        Screen::SetSize(width, Screen::kHeadlessHeight);
        menu.UiFrame();
    }
    Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
}
BENCHMARK(BM_MenuUiFrame_Baseline);

}  // namespace
