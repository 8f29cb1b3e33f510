#pragma once

#include "engine/Engine.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/Rect.h"
#include "platform/AdService.h"

namespace platform {

// Draws what the ad service shows, through the immediate-mode GUI: a house banner (the game's
// own promotion of its missions and rifles, never anyone else's content) in each shown slot,
// and the full-screen card while it is open. The card holds the pointer: a touch that lands
// while it is open closes it and reaches nothing behind it. Nothing is drawn while the
// service's drawing is off (--no-ads).
//
// An engine system: the app adds it after the GuiSystem, so that the GUI's passes have begun
// when it draws (it draws first in the repaint pass, on top of everything by its depth).
class AdDrawing final : public engine::EngineSystem {
public:
    explicit AdDrawing(AdService& service = AdService::Instance());

    // A new scene: the card closes before its first frame.
    void SceneLoaded(engine::Scene& scene) override;
    // Layout pass: a touch that began on the card closes it. Repaint pass: draws.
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
