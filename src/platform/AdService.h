#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Screen places of the banners; the two large ones hold a bigger banner.
enum class BannerSlot { TopLeft, TopRight, TopRightLarge, BottomRightLarge };

inline constexpr int kBannerSlotCount = 4;

std::string_view BannerSlotName(BannerSlot slot);

// The advertising service: the game calls it fire-and-forget and reads nothing back. Every
// call returns at once and cannot fail; showing a shown banner or hiding a hidden one does
// nothing more. The windowed build draws house banners and a full-screen card from the state
// kept here; each call is also logged ("AdService: ShowBannerAd(TopLeft)"). While the card is
// open it takes the pointer: every touch stops at it, and the first one closes it.
class AdService {
public:
    // The one shared service, created on first use; it outlives scene loads.
    static AdService& Instance();

    // Called by the game.
    void ShowBannerAd(BannerSlot slot);
    void HideBannerAd(BannerSlot slot);
    void ShowInterstitialAd();
    void GameplayBreakAd();

    // Called by the app: every frame with the real time, for a tap on the card, and when a new
    // scene has been built (the card closes before the scene's first frame shows).
    void Tick(double realtimeSeconds);
    void TapCard();
    void SceneLoaded();
    // Off for a build without ads (--no-ads): no card opens, calls are still logged.
    void SetDrawingEnabled(bool enabled);

    // Read by the drawer, tests and scenarios.
    bool drawingEnabled() const { return isDrawing_; }
    bool IsBannerShown(BannerSlot slot) const;
    bool IsCardShowing() const { return cardShowing_; }
    double cardShownSince() const { return cardSince_; }  // real seconds, while showing
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    AdService() = default;
    void Record(std::string call);
    void OpenCard();
    void CloseCard(const char* why);

    std::array<bool, kBannerSlotCount> bannersShown_{};
    bool isDrawing_ = true;
    bool cardShowing_ = false;
    double cardSince_ = 0;  // real seconds when the card opened
    double now_ = 0;        // real seconds of the last Tick
    std::vector<std::string> calls_;
};

}  // namespace platform
