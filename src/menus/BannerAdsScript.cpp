/*
 * Asks the ad service for two banners on enable and takes both slots down on disable, so the two
 * methods must name the same slots.
 */
#include "menus/BannerAdsScript.h"

#include "platform/AdService.h"

using platform::AdService;
using platform::BannerSlot;

void BannerAdsScript::OnEnable() {
    AdService::Instance().ShowBannerAd(BannerSlot::TopRight);
    AdService::Instance().ShowBannerAd(BannerSlot::BottomRightLarge);
}

void BannerAdsScript::OnDisable() {
    AdService::Instance().HideBannerAd(BannerSlot::TopRight);
    AdService::Instance().HideBannerAd(BannerSlot::BottomRightLarge);
}
