/*
 * Gives the scene five named operations that each pass straight through to the shared ad service.
 * The plain banner pair works on the top-left slot and the large pair on the top-right one, so
 * each hide must name the slot of its show. No state is kept here.
 */
#include "menus/DemoScript.h"

#include "platform/AdService.h"

using platform::AdService;
using platform::BannerSlot;

void DemoScript::Operations(engine::OperationList<DemoScript>& operations) {
    operations.Add("ShowInterstitial", &DemoScript::ShowInterstitial);
    operations.Add("ShowBanner", &DemoScript::ShowBanner);
    operations.Add("ShowBannerLarge", &DemoScript::ShowBannerLarge);
    operations.Add("HideBanner", &DemoScript::HideBanner);
    operations.Add("HideBannerLarge", &DemoScript::HideBannerLarge);
}

void DemoScript::ShowInterstitial() {
    AdService::Instance().ShowInterstitialAd();
}

void DemoScript::ShowBanner() {
    AdService::Instance().ShowBannerAd(BannerSlot::TopLeft);
}

void DemoScript::ShowBannerLarge() {
    AdService::Instance().ShowBannerAd(BannerSlot::TopRightLarge);
}

void DemoScript::HideBanner() {
    AdService::Instance().HideBannerAd(BannerSlot::TopLeft);
}

void DemoScript::HideBannerLarge() {
    AdService::Instance().HideBannerAd(BannerSlot::TopRightLarge);
}
