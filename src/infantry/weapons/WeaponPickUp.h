#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/gui/GUIStyle.h"

class WeaponManager;
class WeaponScript;

// Whether a weapon picked up takes the place of the one in hand (which is thrown down as an
// item) or joins the carried weapons.
enum class PickUpStyle { Replace = 0, Add = 1 };

template <>
struct engine::EnumNames<PickUpStyle> {
    static constexpr std::array names{"Replace", "Add"};
};

// On the soldier's root: takes what the items in the level offer. An item of a carried weapon
// refills its reserve at once (or says "Full Ammo"); an item of a new weapon asks for F, which
// takes it in the chosen style and switches to it. A short fading list of messages stands at
// the bottom left. An item that names no weapon under the holder, and a Replace pick-up with no
// item template for the weapon in hand, are told once each and leave the item where it lies.
class WeaponPickUp : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    engine::GUISkin guiStyle;  // skin of the prompt and the messages
    PickUpStyle pickUpStyle = PickUpStyle::Replace;
    int pickAmmoMultiply = 1;  // clips (or grenades) an ammunition item gives
    int reserveAmmoLimit = 3;  // clips (or grenades) above which an item gives nothing
    float throwForce = 500;    // N on the thrown-away weapon, over one physics step
    engine::Ref<engine::Transform> spawnObject;  // where a thrown-away weapon appears
    engine::Ref<WeaponManager> weapManager;
    int actionsToDisplay = 5;                              // most messages shown
    float messageTimeOut = 5;                              // s a message stays
    std::vector<engine::Ref<engine::GameObject>> weapons;  // item templates, named as weapons

    // Runtime state
    std::vector<engine::Ref<WeaponScript>> playerWeapons;  // every weapon under the holder
    std::vector<std::string> actionsList;                  // messages, oldest first
    std::vector<float> timer;                              // s left per message
    std::string weapName;                                  // the item in reach, for the prompt
    engine::Ref<engine::GameObject> weaponToThrow;         // item template of the weapon in hand
    engine::Ref<WeaponScript> newWeapon;                   // the weapon the item in reach gives
    engine::Ref<engine::GameObject> WeaponToPick;          // the item in reach
    float color = 0;                                       // prompt opacity, 0..1
    std::string text;                                      // prompt text

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Called by an item with its own object when the soldier walks into it.
    void AssignWeapon(engine::GameObject* weapon);

private:
    bool Carried(const WeaponScript* weapon) const;
    bool TakeAmmunition(WeaponScript& weapon);
    void PickWeapon();
    void Replace(engine::GameObject& item);
    void Add(engine::GameObject& item);
    void AddMessage(std::string message);
    void AgeMessages();
    void DrawPrompt();
    void DrawMessages();

    engine::MissingReference missing_{"WeaponPickUp"};
};
