#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/audio/AudioClip.h"

namespace app {

// The game's pictures and sounds, made by code so the build ships no media files. Everything
// is deterministic: the same pixels and samples on every run.

// One asset's maker and the path that scene files name it by; the maker names the asset so.
template <class T>
struct GeneratedMaker {
    std::string path;
    std::function<std::shared_ptr<T>(const std::string& path)> make;
};

// Textures under "textures/...": the splash, crosshair, scope, padlock, rifle_barret,
// rifle_blast, ui_panel, ui_button, banner, touch_look, touch_fire, touch_pause, touch_reload,
// touch_knob, touch_zoom, the soldier's touch_jump, touch_crouch and touch_prone, the menu's
// menu_button, menu_button_dark, mission_card, level_target, level_timed, glow and
// menu_background, and the town's road, pavement, field, stonework and facades.
std::vector<GeneratedMaker<engine::Texture2D>> GeneratedTextures();
// Sounds under "sounds/...": rifle_shot, bolt_start, bolt_end, reload_start, reload_end,
// click, hit_flesh, hit_concrete, blood_splat, bullet_whizz, footstep, menu_music (a seamless
// loop), and the soldier's soldier_step_1 to soldier_step_4, take_in and flashlight_click.
std::vector<GeneratedMaker<engine::AudioClip>> GeneratedSounds();

// Registers the makers of all of the above in the asset cache, before the first scene loads:
// each asset is made when first asked for, or before by an engine::AssetMakersAhead. Made
// textures let their pixels go once uploaded and are made again if wanted.
void RegisterGeneratedContent();

}  // namespace app
