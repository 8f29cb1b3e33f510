#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Enabled listeners in the order they were switched on.
std::vector<AudioListener*> enabledListeners;

}  // namespace

AudioListener::~AudioListener() {
    std::erase(enabledListeners, this);  // a scene freed without callbacks skips OnDisable
}

void AudioListener::OnEnable() {
    enabledListeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(enabledListeners, this);
}

AudioListener* AudioListener::active() {
    return enabledListeners.empty() ? nullptr : enabledListeners.front();
}

}  // namespace engine
