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
    bannersShown_[SlotIndex(slot)] = true;
}

void AdService::HideBannerAd(BannerSlot slot) {
    Record("HideBannerAd(" + std::string(BannerSlotName(slot)) + ")");
    bannersShown_[SlotIndex(slot)] = false;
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
    now_ = realtimeSeconds;
    if (cardShowing_ && now_ - cardSince_ >= kCardSeconds) {
        cardShowing_ = false;
    }
}

void AdService::TapCard() {
    cardShowing_ = false;
}

void AdService::SetDrawingEnabled(bool enabled) {
    isDrawing_ = enabled;
    if (!enabled) {
        cardShowing_ = false;
    }
}

bool AdService::IsBannerShown(BannerSlot slot) const {
    return bannersShown_[SlotIndex(slot)];
}

void AdService::Record(std::string call) {
    engine::Log::Info("AdService: ", call);
    calls_.push_back(std::move(call));
}

// A house card is always ready when ads are drawn; one already showing keeps its time.
void AdService::OpenCard() {
    if (!isDrawing_ || cardShowing_) {
        return;
    }
    cardShowing_ = true;
    cardSince_ = now_;
}

}  // namespace platform
