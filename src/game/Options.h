#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The player's actions that a key drives, in both modes. Each mode's keys are its own: the
// same key may serve the sniper and the soldier, never two actions of one mode.
enum class Action {
    // Sniper post
    SniperFire,
    SniperScope,
    SniperReload,
    SniperHoldBreath,
    // Soldier on foot
    Forward,
    Back,
    Left,
    Right,
    Run,
    Jump,
    Crouch,
    Prone,
    Fire,
    Aim,
    Reload,
    PreviousWeapon,
    NextWeapon,
    Use,
    Flashlight,
    View,
};
inline constexpr int kActionCount = 20;

enum class Mode { Sniper, Infantry };

// What the bindings list and the options file know of an action.
struct ActionInfo {
    Action action;
    Mode mode;
    std::string_view id;       // its key in the options file: "infantry.crouch"
    std::string_view caption;  // its row in the bindings list: "CROUCH"
    int defaultKey;            // engine::KeyCode
    std::string_view button;   // the input button the default key answers as ("Fire1"), if any
};
const ActionInfo& InfoOf(Action action);
const std::array<ActionInfo, kActionCount>& AllActions();

// Frame-rate caps the player can choose; 0 is no cap.
inline constexpr std::array<int, 4> kFrameRateCaps{30, 60, 120, 0};

// The player's settings: look, sound, display, play and keys. Every folder reads them through
// CurrentOptions(); the OPTIONS screen changes them through SetOptions.
struct Options {
    // Look
    float lookSensitivity = 1;       // desktop look scale against the designer's, 0.1..3
    float touchLookSensitivity = 1;  // touch look scale against the designer's, 0.1..3
    float zoomedLookRatio =
        1;                 // scale of the zoomed (scope, aimed) look against its own rule, 0.25..2
    bool invertY = false;  // up on the mouse or finger looks down
    float fieldOfView = 65;  // the soldier's view unaimed, degrees, 60..100
    // Sound: each 0..1; the progress store's "Sound" and "Music" toggles still mute at 0
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    // Display
    bool fullscreen = false;
    bool vsync = true;
    int frameRateCap = 60;  // frames per second, one of kFrameRateCaps (0: none)
    bool showFrameRate = false;
    // Play: false holds, true toggles with each press
    bool toggleAim = false;     // the soldier's aim
    bool toggleBreath = false;  // the sniper's held breath
    // Gamepad
    float padDeadZone = 0.2f;       // radial share of a stick's travel that reads as rest, 0..0.9
    float padResponseCurve = 2.0f;  // exponent of the stick's travel beyond the dead zone, 1..4
    float padLookSpeed = 180;       // degrees per second at full deflection, 30..720
    // Keys, by Action
    std::array<int, kActionCount> keys = DefaultKeys();

    static std::array<int, kActionCount> DefaultKeys();
    bool operator==(const Options&) const = default;
};

// The settings by the names the options file and the OPTIONS screen give them, each number
// with the range it keeps to. The frame-rate cap and the keys have rules of their own.
struct NumberSetting {
    std::string_view name;
    float Options::*member;
    float least, most;
};
struct SwitchSetting {
    std::string_view name;
    bool Options::*member;
};
std::span<const NumberSetting> NumberSettings();
std::span<const SwitchSetting> SwitchSettings();
inline constexpr std::string_view kFrameRateCapSetting = "frameRateCap";

const Options& CurrentOptions();
// Takes the new settings at once; the options file is written at the end of the frame when
// they changed (CommitOptions).
void SetOptions(const Options& options);

int KeyFor(Action action);
// The action of the same mode already on `key`, other than `action` itself.
std::optional<Action> ActionOnKey(const Options& options, Mode mode, int key, Action action);
// A key as the OPTIONS screen names it: "R", "LEFTSHIFT", the mouse buttons spelt out.
std::string KeyCaption(int key);
// Puts `action` on `key` unless another action of its mode holds that key; false with
// `refusal` saying which ("E IS ALREADY BOUND TO USE").
bool Bind(Options& options, Action action, int key, std::string& refusal);

// The OPTIONS screen is up: Escape is its own (it cancels a rebind or closes the screen), so
// the panels under it leave that key alone.
bool OptionsScreenOpen();
void SetOptionsScreenOpen(bool open);

// The options file: `options.json` beside the progress store's file.
std::filesystem::path OptionsFileBeside(const std::filesystem::path& preferencesFile);
// Called by the app at start: reads the file (an empty path keeps the settings in memory at
// their defaults). False with `error` saying why when the path is no regular file; the
// settings then stay in memory.
bool OpenOptions(const std::filesystem::path& file, std::string& error);
// Called at the end of every frame and on quit: writes the file when a setting changed.
void CommitOptions();
// The file the settings live in; empty while they stay in memory.
const std::filesystem::path& OptionsFile();

}  // namespace game
