/*
 * Ties one banner slot of the shared ad service to this object's enabled state.
 */
#include "app/content/ShowcaseBanner.h"

#include "platform/AdService.h"

namespace app {

void ShowcaseBanner::OnEnable() {
    platform::AdService::Instance().ShowBannerAd(platform::BannerSlot::TopLeft);
}

void ShowcaseBanner::OnDisable() {
    // The slot must match the one shown in OnEnable.
    platform::AdService::Instance().HideBannerAd(platform::BannerSlot::TopLeft);
}

}  // namespace app
