#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"

// Which settings toggle the panel component sits on. It serves "Sound" whatever the value.
enum class btnname { Toggleaudio = 0, ToggleMusic = 1, Toggleblood = 2 };

template <>
struct engine::EnumNames<btnname> {
    static constexpr std::array names{"Toggleaudio", "ToggleMusic", "Toggleblood"};
};

// A settings toggle bound to the "Sound" key: set from the key when switched on, written back
// every frame.
class SettingPanel : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void OnEnable() override;
    void Update() override;

    // Designer fields
    btnname currrentname = btnname::Toggleaudio;

private:
    engine::MissingReference missing_{"SettingPanel"};
};
