#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Texture.h"
#include "engine/audio/AudioClip.h"

namespace app {

// The game's pictures and sounds, made by code so the build ships no media files. Everything
// is deterministic: the same pixels and samples on every run.

// A made asset and the path that scene files name it by.
template <class T>
struct GeneratedAsset {
    std::string path;
    std::shared_ptr<T> asset;
};

// Runs the makers, each a pure function of its own inputs, on up to one thread per core, and
// returns what they made in the makers' order: start-up waits for the slowest maker instead
// of all of them in turn, and the content is the same on every run.
template <class T>
std::vector<GeneratedAsset<T>> MakeAll(
    const std::vector<std::function<std::shared_ptr<T>()>>& makers) {
    std::vector<GeneratedAsset<T>> made(makers.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < makers.size(); i = next++) {
            std::shared_ptr<T> asset = makers[i]();
            made[i] = {asset->name(), std::move(asset)};
        }
    };
#ifdef __EMSCRIPTEN__
    const size_t threads = 1;  // the page runs the game on its one thread
#else
    const size_t threads =
        std::min<size_t>(makers.size(), std::max(1u, std::thread::hardware_concurrency()));
#endif
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return made;
}

// Textures under "textures/...": crosshair, scope, padlock, rifle_barret, rifle_blast,
// ui_panel, ui_button, banner, touch_look, touch_fire, touch_pause, touch_reload, touch_knob,
// touch_zoom, the soldier's touch_jump, touch_crouch and touch_prone, and the menu's menu_button,
// menu_button_dark, mission_card, level_target, level_timed, glow, menu_background and splash.
std::vector<GeneratedAsset<engine::Texture2D>> MakeGeneratedTextures();
// Sounds under "sounds/...": rifle_shot, bolt_start, bolt_end, reload_start, reload_end,
// click, hit_flesh, hit_concrete, blood_splat, bullet_whizz, footstep, menu_music (a seamless
// loop), and the soldier's soldier_step_1 to soldier_step_4, take_in and flashlight_click.
std::vector<GeneratedAsset<engine::AudioClip>> MakeGeneratedSounds();

// Makes all of the above and registers them in the asset cache; called once at start, before
// the first scene loads.
void RegisterGeneratedContent();

}  // namespace app
