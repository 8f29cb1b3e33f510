#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "game/PlayerCommand.h"
#include "game/WeaponStatus.h"

class Gun;

// The sniper player's gun holder: gives every rifle the view camera, puts the rifle chosen in
// the menu into the player's hands and forwards the player's commands to it.
class GunHanddle : public engine::Behaviour, public game::WeaponStatus::Source {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<GunHanddle>& operations);

    // Designer fields
    engine::Ref<engine::Camera> FPScamera;  // the view camera; required
    std::vector<engine::Ref<Gun>> Guns;     // in selection order; empty: the rifles below, found
                                            // at start
    // Runtime state
    int GunIndex = 0;             // index of the rifle in hand
    engine::Ref<Gun> CurrentGun;  // the rifle in hand; none until the first switch

    void Start() override;

    // Commands; each does nothing without a rifle in hand.
    void SwitchGun(int index);
    void SwitchGun();  // the next rifle, wrapping after the last
    void Shoot();
    void ZoomToggle();
    void Zoom();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(engine::Vector2 delta);
    void HoldBreath(int noiseMult);
    void Hide(engine::GameObject* gameObject, bool show);

    // The frame's player command from the live input driver: fire, zoom toggle and zoom steps
    // for the rifle in hand.
    void TakeCommand(const game::PlayerCommand& command);

    // What the head-up display shows of the rifle in hand.
    const game::WeaponStatus* CurrentWeaponStatus() const override;

private:
    void OffsetAdjustBy(engine::Vector3 delta);
    void HideNamed(const std::string& objectPath, bool show);
};
