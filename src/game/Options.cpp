/*
 * Keeps the live copy of the player's settings and moves it to and from a versioned JSON file.
 * Constant tables describe the settings and actions; saving, loading, default keys and conflict
 * checks walk them. OpenOptions fills the shared Settings object, readers go through
 * CurrentOptions, changes arrive whole through SetOptions, and CommitOptions saves when the live
 * copy differs from the committed one.
 */
#include "game/Options.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/KeyCode.h"
#include "engine/VersionedJsonFile.h"

namespace game {
namespace {

using engine::KeyCode::Mouse0;
using engine::KeyCode::Mouse1;

// Rows must stand in the order of the Action enum, since InfoOf uses the enum value as the index;
// a misplaced row would give one action another's name and default key. Mouse0, Mouse1, 'r' and
// LeftShift each appear twice, once per mode.
constexpr std::array<ActionInfo, kActionCount> kActions{{
    {Action::SniperFire, Mode::Sniper, "sniper.fire", "FIRE", Mouse0, "Fire1"},
    {Action::SniperScope, Mode::Sniper, "sniper.scope", "SCOPE ON / OFF", Mouse1, ""},
    {Action::SniperReload, Mode::Sniper, "sniper.reload", "RELOAD", 'r', ""},
    {Action::SniperHoldBreath, Mode::Sniper, "sniper.holdBreath", "HOLD BREATH",
     engine::KeyCode::LeftShift, ""},
    {Action::Forward, Mode::Infantry, "infantry.forward", "FORWARD", 'w', ""},
    {Action::Back, Mode::Infantry, "infantry.back", "BACK", 's', ""},
    {Action::Left, Mode::Infantry, "infantry.left", "LEFT", 'a', ""},
    {Action::Right, Mode::Infantry, "infantry.right", "RIGHT", 'd', ""},
    {Action::Run, Mode::Infantry, "infantry.run", "RUN", engine::KeyCode::LeftShift, ""},
    {Action::Jump, Mode::Infantry, "infantry.jump", "JUMP", engine::KeyCode::Space, "Jump"},
    {Action::Crouch, Mode::Infantry, "infantry.crouch", "CROUCH", 'c', ""},
    {Action::Prone, Mode::Infantry, "infantry.prone", "PRONE", 'z', ""},
    {Action::Fire, Mode::Infantry, "infantry.fire", "FIRE", Mouse0, "Fire1"},
    {Action::Aim, Mode::Infantry, "infantry.aim", "AIM", Mouse1, "Fire2"},
    {Action::Reload, Mode::Infantry, "infantry.reload", "RELOAD", 'r', ""},
    {Action::PreviousWeapon, Mode::Infantry, "infantry.previousWeapon", "PREVIOUS WEAPON", '1', ""},
    {Action::NextWeapon, Mode::Infantry, "infantry.nextWeapon", "NEXT WEAPON", '2', ""},
    {Action::Use, Mode::Infantry, "infantry.use", "USE, PICK UP", 'f', ""},
    {Action::Flashlight, Mode::Infantry, "infantry.flashlight", "FLASHLIGHT", 'g', ""},
    {Action::View, Mode::Infantry, "infantry.view", "THIRD-PERSON VIEW", 'v', ""},
}};

// Each name is the key in the file as well as the word in error text. After a rename, FromJson no
// longer finds the value saved under the old name and keeps the default.
constexpr NumberSetting kNumbers[] = {
    {"lookSensitivity", &Options::lookSensitivity, 0.1f, 3},
    {"touchLookSensitivity", &Options::touchLookSensitivity, 0.1f, 3},
    {"zoomedLookRatio", &Options::zoomedLookRatio, 0.25f, 2},
    {"fieldOfView", &Options::fieldOfView, 60, 100},
    {"masterVolume", &Options::masterVolume, 0, 1},
    {"musicVolume", &Options::musicVolume, 0, 1},
    {"effectsVolume", &Options::effectsVolume, 0, 1},
    {"padDeadZone", &Options::padDeadZone, 0, 0.9f},
    {"padResponseCurve", &Options::padResponseCurve, 1, 4},
    {"padLookSpeed", &Options::padLookSpeed, 30, 720},
};
constexpr SwitchSetting kSwitches[] = {
    {"invertY", &Options::invertY},     {"fullscreen", &Options::fullscreen},
    {"vsync", &Options::vsync},         {"showFrameRate", &Options::showFrameRate},
    {"toggleAim", &Options::toggleAim}, {"toggleBreath", &Options::toggleBreath},
};
constexpr const char* kKeysKey = "keys";
constexpr int kFileVersion = 1;

// 60, 0.25: as a player writes the number.
std::string Plain(float value) {
    // Default stream formatting keeps six significant digits, so 0.1f is written as 0.1 and 60
    // gets no trailing zeros.
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for most negative values, which a
    // plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

nlohmann::json ToJson(const Options& options) {
    nlohmann::json values = nlohmann::json::object();
    for (const NumberSetting& setting : kNumbers) {
        values[std::string(setting.name)] = options.*setting.member;
    }
    for (const SwitchSetting& setting : kSwitches) {
        values[std::string(setting.name)] = options.*setting.member;
    }
    values[std::string(kFrameRateCapSetting)] = options.frameRateCap;
    nlohmann::json& keys = values[kKeysKey] = nlohmann::json::object();
    for (const ActionInfo& info : kActions) {
        keys[std::string(info.id)] = engine::KeyName(options.keys[static_cast<int>(info.action)]);
    }
    return values;
}

// Reads what the file holds over the defaults; the first value that cannot be used is named
// in `problem`. Keys this build does not know are left to the file.
bool FromJson(const nlohmann::json& values, Options& options, std::string& problem) {
    // An absent setting keeps the value that options came in with, so a file may hold only some of
    // them. A wrong type or an out-of-range value stops the read: fieldOfView 120 gives
    // "fieldOfView: expected a number 60..100, found 120".
    for (const NumberSetting& setting : kNumbers) {
        const auto found = values.find(setting.name);
        if (found == values.end()) {
            continue;
        }
        if (!found->is_number() || *found < setting.least || *found > setting.most) {
            problem = std::string(setting.name) + ": expected a number " + Plain(setting.least) +
                      ".." + Plain(setting.most) + ", found " + found->dump();
            return false;
        }
        options.*setting.member = found->get<float>();
    }
    for (const SwitchSetting& setting : kSwitches) {
        const auto found = values.find(setting.name);
        if (found == values.end()) {
            continue;
        }
        if (!found->is_boolean()) {
            problem =
                std::string(setting.name) + ": expected true or false, found " + found->dump();
            return false;
        }
        options.*setting.member = found->get<bool>();
    }
    if (const auto cap = values.find(kFrameRateCapSetting); cap != values.end()) {
        // Without the integer test, 60.5 would be cut to 60 and accepted, and a string would make
        // get<int> throw.
        if (!cap->is_number_integer() ||
            std::ranges::find(kFrameRateCaps, cap->get<int>()) == kFrameRateCaps.end()) {
            problem = std::string(kFrameRateCapSetting) + ": expected 30, 60, 120 or 0, found " +
                      cap->dump();
            return false;
        }
        options.frameRateCap = cap->get<int>();
    }
    const auto keys = values.find(kKeysKey);
    if (keys == values.end()) {
        return true;
    }
    if (!keys->is_object()) {
        problem =
            std::string(kKeysKey) + ": expected an object of key names, found " + keys->dump();
        return false;
    }
    for (const ActionInfo& info : kActions) {
        const auto found = keys->find(std::string(info.id));
        if (found == keys->end()) {
            continue;
        }
        const std::optional<int> key =
            found->is_string() ? engine::KeyCodeFromName(found->get<std::string>()) : std::nullopt;
        const std::string place = std::string(kKeysKey) + "." + std::string(info.id);
        if (!key) {
            problem = place + ": expected a key name, found " + found->dump();
            return false;
        }
        std::string refusal;
        if (!Bind(options, info.action, *key, refusal)) {
            problem = place + ": " + refusal;
            return false;
        }
    }
    return true;
}

// The file pointer starts on an object with an empty path, and OpenOptions only swaps in another
// new object, so it is never null. CommitOptions and OptionsFile rely on this and can run before
// OpenOptions.
struct Settings {
    bool screenOpen = false;
    Options options;
    Options committed;  // what the file was last told
    std::unique_ptr<engine::VersionedJsonFile> file =
        std::make_unique<engine::VersionedJsonFile>(std::filesystem::path{}, kFileVersion);
};

// Built on the first call, so it exists whichever caller asks first, even during static
// initialisation.
Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace

const ActionInfo& InfoOf(Action action) {
    return kActions[static_cast<int>(action)];
}

const std::array<ActionInfo, kActionCount>& AllActions() {
    return kActions;
}

std::array<int, kActionCount> Options::DefaultKeys() {
    std::array<int, kActionCount> keys{};
    for (const ActionInfo& info : kActions) {
        keys[static_cast<int>(info.action)] = info.defaultKey;
    }
    return keys;
}

std::span<const NumberSetting> NumberSettings() {
    return kNumbers;
}

std::span<const SwitchSetting> SwitchSettings() {
    return kSwitches;
}

bool OptionsScreenOpen() {
    return Current().screenOpen;
}

void SetOptionsScreenOpen(bool open) {
    Current().screenOpen = open;
}

// The reference is to the live object, so a later SetOptions or OpenOptions changes what it shows;
// take a copy to edit or compare.
const Options& CurrentOptions() {
    return Current().options;
}

// Neither ranges nor key conflicts are checked here. FromJson and Bind apply those rules, so a
// caller that fills an Options by hand must keep to them.
void SetOptions(const Options& options) {
    Current().options = options;
}

int KeyFor(Action action) {
    return CurrentOptions().keys[static_cast<int>(action)];
}

// Skipping the action itself lets a key be bound again to the action that already has it. The mode
// test keeps Run and SniperHoldBreath, both on LeftShift by default, from clashing.
std::optional<Action> ActionOnKey(const Options& options, Mode mode, int key, Action action) {
    for (const ActionInfo& info : kActions) {
        if (info.mode == mode && info.action != action &&
            options.keys[static_cast<int>(info.action)] == key) {
            return info.action;
        }
    }
    return std::nullopt;
}

std::string KeyCaption(int key) {
    switch (key) {
        case engine::KeyCode::Mouse0:
            return "LEFT MOUSE";
        case engine::KeyCode::Mouse1:
            return "RIGHT MOUSE";
        case engine::KeyCode::Mouse2:
            return "MIDDLE MOUSE";
        default:
            return Upper(engine::KeyName(key));
    }
}

// On refusal options stays unchanged, and on success refusal is left as it was, so the return
// value alone tells the outcome. With the default keys, moving Forward to 's' is refused because
// Back holds it.
bool Bind(Options& options, Action action, int key, std::string& refusal) {
    if (std::optional<Action> holder = ActionOnKey(options, InfoOf(action).mode, key, action)) {
        refusal = KeyCaption(key) + " IS ALREADY BOUND TO " + std::string(InfoOf(*holder).caption);
        return false;
    }
    options.keys[static_cast<int>(action)] = key;
    return true;
}

std::filesystem::path OptionsFileBeside(const std::filesystem::path& preferencesFile) {
    return preferencesFile.parent_path() / "options.json";
}

// A true result means the path could be used, not that its content was accepted: when FromJson
// refuses the content, the file is marked damaged, the defaults set at the top stay in force and
// the result is still true.
bool OpenOptions(const std::filesystem::path& file, std::string& error) {
    Settings& settings = Current();
    settings.options = settings.committed = Options{};
    std::error_code ignored;
    // The error_code overloads do not throw. If the path cannot be queried, exists gives false and
    // loading goes on as it would for a missing file.
    if (!file.empty() && std::filesystem::exists(file, ignored) &&
        !std::filesystem::is_regular_file(file, ignored)) {
        error = file.string() + " is not a regular file, so it cannot hold the options";
        settings.file =
            std::make_unique<engine::VersionedJsonFile>(std::filesystem::path{}, kFileVersion);
        return false;
    }
    settings.file = std::make_unique<engine::VersionedJsonFile>(file, kFileVersion);
    // FromJson may fill some fields before it fails, so it works on a separate object; a refused
    // file then leaves complete defaults and not a mixture. On success both copies take the
    // result, so the next commit sees no difference.
    Options read;
    std::string problem;
    if (FromJson(settings.file->Load(), read, problem)) {
        settings.options = settings.committed = read;
    } else {
        settings.file->MarkDamaged(problem);
    }
    return true;
}

void CommitOptions() {
    Settings& settings = Current();
    if (settings.options == settings.committed) {
        return;  // unchanged settings cost no I/O
    }
    // Updated before the save, so the calls on the following frames return early until a setting
    // differs again.
    settings.committed = settings.options;
    settings.file->Save(ToJson(settings.options));
}

}  // namespace game

namespace game {

// The path belongs to the current file object, which OpenOptions replaces, so do not keep the
// reference across that call.
const std::filesystem::path& OptionsFile() {
    return Current().file->file();
}

}  // namespace game
