#pragma once

#include "engine/Behaviour.h"

namespace engine {

// The ears of the game, usually on the camera's object. Sounds placed in the world are heard
// from the first listener that is enabled on an active object; with none, from the world's
// origin facing forward.
class AudioListener final : public Behaviour {
public:
    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;

    // The listener in use; null when none is enabled.
    static AudioListener* active();
};

}  // namespace engine
