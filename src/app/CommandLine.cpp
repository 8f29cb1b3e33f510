/*
 * Turns the program's arguments into an Options value, driven by one table that also produces the
 * help text. The parser walks the arguments from left to right, looks each up by its exact name,
 * takes the next argument as the value when the row names one, and hands it to the row's function,
 * which checks it and writes the field. The first problem stops the walk, and fields written
 * before it stay written. An option given twice keeps the later value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "game/LevelNumbers.h"

namespace app {
namespace {

// Turns an option's argument into its field; false with `problem` saying what was wrong.
using Apply = bool (*)(Options& options, std::string_view value, std::string& problem);

// A row serves both parsing and help. An empty argument text is what makes the parser take no
// value, and the default text is only printed: the real default is the field's initial value in
// Options, so the two must be changed together.
struct OptionRow {
    std::string_view name;
    std::string_view argument;  // empty for a switch
    std::string_view defaultText;
    std::string_view help;
    Apply apply;
};

// Accepts the text only if the whole of it is one number that fits the type. For "12x" from_chars
// succeeds but stops at the x, so the end check refuses it; a leading space or plus sign and an
// overflowing value fail too.
template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc() && stop == end && !text.empty();
}

bool Seed(Options& options, std::string_view value, std::string& problem) {
    uint32_t seed = 0;
    // The unsigned type sets the range: 4294967295 passes, while 4294967296 overflows and "-1"
    // fails because from_chars takes no minus sign here.
    if (!ParseNumber(value, seed)) {
        problem = "needs a whole number 0.." + std::to_string(std::numeric_limits<uint32_t>::max());
        return false;
    }
    options.seed = seed;
    return true;
}

bool FrameSeconds(Options& options, std::string_view value, std::string& problem) {
    double seconds = 0;
    // from_chars also reads "inf" and "nan" as doubles, so the finite check is needed besides the
    // sign check.
    if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds <= 0) {
        problem = "needs a frame time in seconds above 0";
        return false;
    }
    options.frameSeconds = seconds;
    return true;
}

bool Frames(Options& options, std::string_view value, std::string& problem) {
    int frames = 0;
    if (!ParseNumber(value, frames) || frames < 0) {
        problem = "needs a whole number of frames, 0 or more";
        return false;
    }
    options.frames = frames;
    return true;
}

// "WxH", for looking at a screen shape (4:3, 21:9) without resizing by hand.
bool WindowSize(Options& options, std::string_view value, std::string& problem) {
    // The first x splits the text: "1680x720" gives 1680 and 720, while "1x2x3" leaves "2x3" for
    // the height, which is refused. The npos test must come first, as both substr calls rely on a
    // found x.
    const size_t x = value.find('x');
    int width = 0;
    int height = 0;
    if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), width) ||
        !ParseNumber(value.substr(x + 1), height) || width < 1 || height < 1) {
        problem = "needs a size as WIDTHxHEIGHT, such as 1680x720";
        return false;
    }
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

bool Level(Options& options, std::string_view value, std::string& problem) {
    int level = 0;
    if (!ParseNumber(value, level) || !game::LevelNumbers::IsPlayable(level)) {
        problem = "needs a level number: 1 to 15, or 21 to 30 for the timed levels";
        return false;
    }
    options.level = level;
    return true;
}

bool Rifle(Options& options, std::string_view value, std::string& problem) {
    int rifle = 0;
    if (!ParseNumber(value, rifle) || (rifle != 1 && rifle != 2)) {
        problem = "needs 1 (Barret) or 2 (Blast)";
        return false;
    }
    options.rifle = rifle;
    return true;
}

// The field is a template argument, so each instantiation is a plain function that fits the Apply
// pointer. Empty text is refused because an empty string in Options means the option was not
// given.
template <std::string Options::*Field>
bool Text(Options& options, std::string_view value, std::string& problem) {
    if (value.empty()) {
        problem = "needs a value, not an empty text";
        return false;
    }
    options.*Field = std::string(value);
    return true;
}

// The parser passes an empty value to a switch, and a switch can only turn its field on.
template <bool Options::*Field>
bool Switch(Options& options, std::string_view, std::string&) {
    options.*Field = true;
    return true;
}

// Help lists the rows in this order. A new option needs a field in Options and a row here; the
// parser itself stays as it is.
constexpr OptionRow kOptions[] = {
    {"--headless", "", "off", "run without a window (scenarios, CI)", Switch<&Options::headless>},
    {"--scenario", "FILE", "none", "run the scenario file; exit 0 passed, 1 failed, 2 bad file",
     Text<&Options::scenario>},
    {"--prefs", "PATH", "platform folder; memory for scenarios, headless",
     "keep the preferences in this file", Text<&Options::prefs>},
    {"--options", "PATH", "options.json beside the preferences; memory for scenarios, headless",
     "keep the player's settings (look, sound, display, keys) in this file",
     Text<&Options::optionsFile>},
    {"--seed", "N", "the scenario's seed, else 0", "seed the random generator", Seed},
    {"--dt", "S", "0.016667", "fixed frame time of headless runs, in seconds", FrameSeconds},
    {"--assets", "DIR", "assets/ next to the program", "read designer data from this folder",
     Text<&Options::assets>},
    {"--touch", "", "off", "force the on-screen controls on", Switch<&Options::touch>},
    {"--no-ads", "", "off", "draw no ads (their calls are still logged)", Switch<&Options::noAds>},
    {"--screenshot", "FILE", "none", "windowed: save a frame after --frames frames",
     Text<&Options::screenshot>},
    {"--frames", "N", "0", "frames to run before the screenshot; without one, before quitting",
     Frames},
    {"--window", "WxH", "1280x720", "windowed: the window's size", WindowSize},
    {"--fps", "", "off",
     "windowed: show the frame counter; print frame times, draw calls and triangles each second",
     Switch<&Options::fps>},
    {"--scene", "NAME|INDEX", "0 (the splash)", "start scene, by name or build index",
     Text<&Options::scene>},
    {"--level", "N", "none", "choose level N, as the menu would (start with --scene GamePlay)",
     Level},
    {"--rifle", "N", "1", "choose rifle 1 (Barret) or 2 (Blast), as the menu would", Rifle},
    {"--help", "", "", "print this list and exit", Switch<&Options::help>},
};

// Only the full name matches, so "--seed=5" is an unknown option and its value must be a separate
// argument.
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

bool ParseCommandLine(std::span<const std::string_view> args, Options& options,
                      std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionRow* option = FindOption(args[i]);
        if (!option) {
            error = args[i].starts_with("-") ? "unknown option " + std::string(args[i])
                                             : "unexpected argument \"" + std::string(args[i]) +
                                                   "\" (options start with --)";
            return false;
        }
        std::string_view value;
        if (!option->argument.empty()) {
            // A following option means the value was left out.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = std::string(option->name) + " needs a value (" +
                        std::string(option->argument) + ")";
                return false;
            }
            // Steps past the value so that the loop does not read it as an option. Only a leading
            // "--" counts as a left-out value, so "--frames -5" gets as far as Frames, which
            // refuses it with its own message.
            value = args[++i];
        }
        std::string problem;
        if (!option->apply(options, value, problem)) {
            // Joins option, value and reason in one line: "--rifle 3" gives "--rifle 3: needs 1
            // (Barret) or 2 (Blast)".
            error = std::string(option->name);
            error.append(" ").append(value).append(": ").append(problem);
            return false;
        }
    }
    return true;
}

std::string CommandLineHelp() {
    std::ostringstream text;
    text << "usage: longshot [options]\n\n";
    for (const OptionRow& option : kOptions) {
        std::string left = std::string(option.name);
        if (!option.argument.empty()) {
            left.append(" ").append(option.argument);
        }
        // Pads the left column to 24 characters: "--seed N" has 8 and gets 16 spaces. A longer
        // entry still gets one space, and the test keeps the unsigned subtraction from wrapping.
        text << "  " << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ')
             << option.help;
        if (!option.defaultText.empty()) {
            text << " (default: " << option.defaultText << ")";
        }
        text << "\n";
    }
    return text.str();
}

}  // namespace app
