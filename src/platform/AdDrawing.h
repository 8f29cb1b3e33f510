#pragma once

#include "engine/Engine.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/Rect.h"
#include "platform/AdService.h"

namespace platform {

// Draws what the ad service shows, through the immediate-mode GUI: a house banner (the game's
// own promotion of its missions and rifles, never anyone else's content) in each shown slot,
// and the full-screen card while it is open. Drawing only: every touch still reaches the game
// behind, and a touch that lands while the card is open also closes it. Nothing is drawn while
// the service's drawing is off (--no-ads).
//
// An engine system: the app adds it after the GuiSystem, so that the GUI's passes have begun
// when it draws (it draws first in the repaint pass, on top of everything by its depth).
class AdDrawing final : public engine::EngineSystem {
public:
    explicit AdDrawing(AdService& service = AdService::Instance());

    // Layout pass: a touch that began closes the card. Repaint pass: draws.
    void BeginGuiPass(engine::GuiPass pass) override;

    // Where the slots and the card's panel sit on the current screen, GUI pixels.
    static engine::Rect SlotRect(BannerSlot slot);
    static engine::Rect CardPanelRect();

    static constexpr int kDepth = -1000;  // over the game's GUI and the on-screen controls

private:
    void DrawBanner(BannerSlot slot);
    void DrawCard();
    void UpdateLooks();

    AdService& service_;
    int looksHeight_ = 0;        // screen height the styles were made for; 0 before the first
    engine::GUIStyle banner_;    // the banner's strip
    engine::GUIStyle heading_;   // a small banner's heading
    engine::GUIStyle line_;      // a small banner's second line
    engine::GUIStyle shade_;     // the card's dimmed screen
    engine::GUIStyle panel_;     // the card's panel
    engine::GUIStyle title_;     // headings of the large banners and the rifles on the card
    engine::GUIStyle headline_;  // the card's heading
    engine::GUIStyle note_;      // the card's small print
    engine::AssetRef<engine::Texture2D> bannerPicture_;
    engine::AssetRef<engine::Texture2D> panelPicture_;
    engine::AssetRef<engine::Texture2D> barret_;
    engine::AssetRef<engine::Texture2D> blast_;
};

}  // namespace platform
