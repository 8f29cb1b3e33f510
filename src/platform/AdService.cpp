#include "platform/AdService.h"

#include "engine/Log.h"

namespace platform {
namespace {

// The full-screen card closes by itself after this long, or earlier on a tap.
constexpr double kCardSeconds = 3.0;

size_t SlotIndex(BannerSlot slot) {
    return static_cast<size_t>(slot);
}

}  // namespace

std::string_view BannerSlotName(BannerSlot slot) {
    switch (slot) {
        case BannerSlot::TopLeft:
            return "TopLeft";
        case BannerSlot::TopRight:
            return "TopRight";
        case BannerSlot::TopRightLarge:
            return "TopRightLarge";
        case BannerSlot::BottomRightLarge:
            return "BottomRightLarge";
    }
    return "Unknown";
}

AdService& AdService::Instance() {
    static AdService service;
    return service;
}

void AdService::ShowBannerAd(BannerSlot slot) {
    Record("ShowBannerAd(" + std::string(BannerSlotName(slot)) + ")");
    bannersShown[SlotIndex(slot)] = true;
}

void AdService::HideBannerAd(BannerSlot slot) {
    Record("HideBannerAd(" + std::string(BannerSlotName(slot)) + ")");
    bannersShown[SlotIndex(slot)] = false;
}

void AdService::ShowInterstitialAd() {
    Record("ShowInterstitialAd()");
    OpenCard();
}

void AdService::GameplayBreakAd() {
    Record("GameplayBreakAd()");
    OpenCard();
}

void AdService::Tick(double realtimeSeconds) {
    now = realtimeSeconds;
    if (cardShowing && now - cardSince >= kCardSeconds) {
        cardShowing = false;
    }
}

void AdService::TapCard() {
    cardShowing = false;
}

void AdService::SetDrawingEnabled(bool enabled) {
    isDrawing = enabled;
    if (!enabled) {
        cardShowing = false;
    }
}

bool AdService::IsBannerShown(BannerSlot slot) const {
    return bannersShown[SlotIndex(slot)];
}

void AdService::Record(std::string call) {
    engine::Log::Info("AdService: ", call);
    calls.push_back(std::move(call));
}

// A house card is always ready when ads are drawn; one already showing keeps its time.
void AdService::OpenCard() {
    if (!isDrawing || cardShowing) {
        return;
    }
    cardShowing = true;
    cardSince = now;
}

}  // namespace platform
