#pragma once

#include "engine/Behaviour.h"

namespace app {

// Puts a house banner in the top left corner of the showcase: asks the ad service for it whenever
// the object comes on (the scene starts) and takes it down when it goes off or the scene goes.
class ShowcaseBanner final : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace app
