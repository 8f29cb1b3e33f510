#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// What the command line asks of one run of the game. Every field has the default the game
// uses when its option is not given.
struct Options {
    bool headless = false;  // no window: scenarios, CI
    std::string scenario;   // scenario file to run; empty: none
    std::string prefs;  // preferences file; empty: platform folder (memory for scenarios, headless)
    std::string optionsFile;       // the player's settings; empty: beside the preferences (memory
                                   // for scenarios, headless)
    std::optional<uint32_t> seed;  // random seed; empty: the scenario's, else 0
    double frameSeconds = 1.0 / 60.0;  // fixed frame time of headless runs, seconds, > 0
    std::string assets;                // asset folder; empty: the one next to the executable
    bool touch = false;                // on-screen controls forced on
    bool noAds = false;                // ads not drawn; their calls are still logged
    std::string screenshot;            // windowed: save a frame to this file; empty: none
    int frames = 0;                    // windowed: frames before the screenshot, else quitting
    int windowWidth = 1280;            // windowed: the window's size in window units, >= 1
    int windowHeight = 720;
    std::optional<int> level;  // the chosen level, as the menu would set it
    std::optional<int> rifle;  // the chosen rifle, 1 or 2, as the menu would set it
    std::string scene;         // start scene, by name or build index; empty: the default
    bool fps = false;          // windowed: print frame times, draw calls, triangles
    bool help = false;
};

// Reads the arguments after the program name. False with `error` set to one line naming the
// option and what was wrong; `options` may then be partly filled.
bool ParseCommandLine(std::span<const std::string_view> args, Options& options, std::string& error);

// The text --help prints: one line per option with its argument, default and meaning.
std::string CommandLineHelp();

}  // namespace app
