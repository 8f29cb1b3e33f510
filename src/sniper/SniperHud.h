#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"
#include "engine/gui/GUIStyle.h"

class Gun;
class GunHanddle;

// The sniper's read-outs around the scope: rounds in the rifle and in the pack, the zoom factor
// over the slider, the wind as an arrow with its strength, the range to what the reticle is on,
// and a mark round the reticle when a shot lands on a target. On the sniper post beside the gun
// holder; drawn while play runs, over the scope, and never over the kill cam.
class SniperHud : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The wind of the level as the player sees it: an arrow (left, right, away, toward) and
    // its strength, for `wind` in world axes seen along a view whose right and forward are given.
    // Written into `text`, whose storage is kept from frame to frame.
    static void WriteWindText(std::string& text, engine::Vector3 wind, engine::Vector3 right,
                              engine::Vector3 forward);
    // Rounds as "rifle / pack"; the pack is endless with InfinityAmmo.
    static std::string AmmoText(const Gun& gun);

    // Designer fields
    float RangeReach = 1500;        // m the range finder looks along the reticle
    float HitMarkerSeconds = 0.8f;  // s of real time the hit mark shows

    // Runtime state
    float range = 0;           // m to what the reticle is on; 0 with nothing within reach
    int hitsSeen = 0;          // target hits already marked
    float hitMarkerLeft = 0;   // s the hit mark still shows
    std::string hitText;       // what the hit mark says
    bool hitCivilian = false;  // the marked hit struck a civilian

private:
    std::string rows_[3];  // the read-out column, kept so that each frame reuses its storage

    Gun* Rifle() const;
    void MeasureRange(const Gun& rifle);
    void NoticeHits();
    void DrawZoomFactor(const Gun& rifle, float scale);
    void DrawReadouts(const Gun& rifle, float scale);
    void DrawHitMarker(float scale);

    engine::GUISkin skin_;
};
