/*
 * Ties the large bottom-right banner to the component's enabled state: enabling shows it,
 * disabling hides the same slot.
 */
#include "menus/QuitScript.h"

#include "platform/AdService.h"

using platform::AdService;
using platform::BannerSlot;

void QuitScript::OnEnable() {
    AdService::Instance().ShowBannerAd(BannerSlot::BottomRightLarge);
}

void QuitScript::OnDisable() {
    AdService::Instance().HideBannerAd(BannerSlot::BottomRightLarge);
}
