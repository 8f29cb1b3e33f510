#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

// Test buttons for the advertising service: each makes one call of it.
class DemoScript : public engine::Behaviour {
public:
    static void Operations(engine::OperationList<DemoScript>& operations);

    void ShowInterstitial();
    void ShowBanner();       // top left
    void ShowBannerLarge();  // top right, large
    void HideBanner();
    void HideBannerLarge();
};
