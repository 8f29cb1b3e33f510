#pragma once

#include "engine/Behaviour.h"

// Shows the top-right and the large bottom-right banner while its object is switched on.
class BannerAdsScript : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};
