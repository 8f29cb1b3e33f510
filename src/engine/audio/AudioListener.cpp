#include "engine/audio/AudioListener.h"

#include "engine/EnabledList.h"

namespace engine {
namespace {

// Enabled listeners in the order they were switched on.
EnabledList<AudioListener> enabledListeners;

}  // namespace

AudioListener::~AudioListener() {
    enabledListeners.Leave(this);
}

void AudioListener::OnEnable() {
    enabledListeners.Join(this);
}

void AudioListener::OnDisable() {
    enabledListeners.Leave(this);
}

AudioListener* AudioListener::active() {
    return enabledListeners.first();
}

}  // namespace engine
