/*
 * Keeps which banners are shown and whether the card is open, for the drawer to read. The game's
 * calls are recorded first and then change that state, so the record is complete even when no card
 * opens. Every closing goes through CloseCard, which gives back the pointer that OpenCard took.
 * Time is known only from Tick, which has to run each frame for the card to expire.
 */
#include "platform/AdService.h"

#include "engine/Input.h"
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
    // A card opened at 10.0 closes at the first Tick at or after 13.0. With no card open the call
    // does nothing.
    if (now_ - cardSince_ >= kCardSeconds) {
        CloseCard("its time is up");
    }
    engine::Input::SetPointerTaken(cardShowing_);  // also after a test reset the input
}

void AdService::TapCard() {
    CloseCard("a tap");
}

void AdService::SceneLoaded() {
    CloseCard("a new scene");
}

void AdService::SetDrawingEnabled(bool enabled) {
    // The banner flags are left alone, so banners still marked as shown reappear when drawing is
    // switched on again.
    isDrawing_ = enabled;
    if (!enabled) {
        CloseCard("ads are off");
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
    // The time of the last Tick, not of this call.
    cardSince_ = now_;
    engine::Input::SetPointerTaken(true);
}

void AdService::CloseCard(const char* why) {
    // Callers need not check first; without this, Tick would log a closing every frame.
    if (!cardShowing_) {
        return;
    }
    cardShowing_ = false;
    engine::Input::SetPointerTaken(false);
    engine::Log::Info("AdService: the card closed at ", why);
}

}  // namespace platform
