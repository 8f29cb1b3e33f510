/*
 * Turns a touched item into ammunition or a new weapon. AssignWeapon, called from the item's
 * trigger, matches the item's name to a weapon and either refills a carried one on the spot or
 * leaves the offer in WeaponToPick and newWeapon. Update waits for the use command and then runs
 * Replace or Add, which edit WeaponManager's row, start its switch coroutine and destroy the item.
 * OnGUI draws the prompt for the pending offer and the recent messages, kept in two parallel lists
 * that Update ages.
 */
#include "infantry/weapons/WeaponPickUp.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Rigidbody.h"
#include "game/ActionInput.h"
#include "game/PlayerCommand.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponScript.h"

using namespace engine;

namespace {

constexpr const char* kPicked = "Picked | ";
constexpr const char* kPickedAmmo = "Picked ammo for | ";
constexpr const char* kFullAmmo = "Full Ammo";
constexpr const char* kPrompt = "Press `F` to pick  |  ";
constexpr float kPromptOpacity = 0.9f;
// A frame of 0.02 s covers 0.2 of the remaining way, so the opacity climbs from 0 to 0.18, then
// 0.324, towards 0.9.
constexpr float kPromptFadeRate = 10;  // share of the way per second
constexpr float kMessageOpacity = 0.6f;
constexpr int kOnTop = -1;            // over the scope's zoom slider, which shares the lower left
// The fade closes a share of the gap each time and so never quite reaches 0; this threshold ends
// the drawing.
constexpr float kInvisible = 0.001f;  // a prompt this faint is not drawn
constexpr int kCharacterWidth = 10;   // px per prompt character
constexpr float kMessageWidth = 300;
constexpr float kMessageHeight = 30;
constexpr int kMessageSpacing = 33;  // px per message, box and gap

// The last entry whose name matches: the designer's later entry wins.
template <class List, class Name>
auto LastNamed(const List& list, const std::string& name, Name nameOf) -> decltype(list[0].get()) {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if (*entry && nameOf(**entry) == name) {
            return entry->get();
        }
    }
    return nullptr;
}

}  // namespace

void WeaponPickUp::Fields(FieldVisitor& visitor) {
    FIELD(guiStyle);
    FIELD(pickUpStyle);
    FIELD(pickAmmoMultiply, AtLeast(0));
    FIELD(reserveAmmoLimit, AtLeast(0));
    FIELD(throwForce, AtLeast(0), "N");
    FIELD(spawnObject);
    FIELD(weapManager);
    FIELD(actionsToDisplay, AtLeast(0));
    FIELD(messageTimeOut, AtLeast(0), "s");
    FIELD(weapons);
    STATE(playerWeapons);
    STATE(actionsList);
    STATE(timer);
    STATE(weapName);
    STATE(weaponToThrow);
    STATE(newWeapon);
    STATE(WeaponToPick);
    STATE(color);
    STATE(text);
}

void WeaponPickUp::Start() {
    if (WeaponManager* manager = missing_.Require(*this, weapManager, "Start", "weapManager")) {
        // The manager fills availableWeapons in its Awake, so the copy waits for Start. Being a
        // copy, it does not follow later changes to the manager's list.
        playerWeapons = manager->availableWeapons;
    }
}

void WeaponPickUp::AssignWeapon(GameObject* weapon) {
    WeaponManager* manager = missing_.Require(*this, weapManager, "AssignWeapon", "weapManager");
    if (!weapon || !manager) {
        return;
    }
    WeaponToPick = weapon;
    // The match is exact: the item's object name must equal the weapon's weaponName.
    if (WeaponScript* named = LastNamed(playerWeapons, weapon->name,
                                        [](const WeaponScript& w) { return w.weaponName; })) {
        newWeapon = named;
    } else {
        missing_.Report(*this, "AssignWeapon",
                        "a weapon named '" + weapon->name + "' for the item " + weapon->Path());
        newWeapon = nullptr;
        WeaponToPick = nullptr;
        return;
    }
    const WeaponScript* inHand = manager->SelectedWeapon.get();
    // Null here is not yet an error, since only the Replace style needs a template to throw;
    // Replace reports it.
    weaponToThrow = inHand ? LastNamed(weapons, inHand->weaponName,
                                       [](const GameObject& item) { return item.name; })
                           : nullptr;
    // Carried is tested first, so an item never adds ammunition to a weapon the soldier lacks.
    // With a full reserve the item stays in WeaponToPick, but Update and DrawPrompt both pass over
    // carried weapons.
    if (Carried(newWeapon.get()) && TakeAmmunition(*newWeapon)) {
        gameObject()->scene()->Destroy(*weapon);
        WeaponToPick = nullptr;
        AddMessage(kPickedAmmo + newWeapon->weaponName);
    }
}

void WeaponPickUp::Update() {
    const bool use = game::ActionDown(game::Action::Use) || game::PlayerCommand::Current().use;
    if (WeaponToPick && use) {
        if (!newWeapon || Carried(newWeapon.get())) {
            return;  // the message timers skip this frame too
        }
        PickWeapon();
    }
    AgeMessages();
}

void WeaponPickUp::OnGUI() {
    GUI::SetSkin(&guiStyle);
    GUI::SetDepth(kOnTop);
    DrawPrompt();
    DrawMessages();
}

bool WeaponPickUp::Carried(const WeaponScript* weapon) const {
    if (!weapManager || !weapon) {
        return false;
    }
    // Compares the weapon objects themselves, not their names, so two weapons sharing a weaponName
    // count as different.
    const auto& carried = weapManager->allWeapons;
    return std::any_of(carried.begin(), carried.end(),
                       [&](const Ref<WeaponScript>& entry) { return entry.get() == weapon; });
}

// The limit is tested before adding, so one item may raise the reserve above it. A full
// reserve leaves the item and says so; a knife has no ammunition and leaves it silently.
bool WeaponPickUp::TakeAmmunition(WeaponScript& weapon) {
    int* reserve = nullptr;
    int limit = 0;
    int gift = 0;
    switch (weapon.GunType) {
        case gunType::MACHINE_GUN:
            // For the guns `clips` counts rounds, so the settings in clips are multiplied by the
            // clip size. With 30 rounds a clip, a limit of 3 and a gift of 1, a reserve of 89
            // rises to 119, while 90 is refused.
            reserve = &weapon.machineGun.clips;
            limit = weapon.machineGun.bulletsPerClip * reserveAmmoLimit;
            gift = weapon.machineGun.bulletsPerClip * pickAmmoMultiply;
            break;
        case gunType::SHOTGUN:
            reserve = &weapon.ShotGun.clips;
            limit = weapon.ShotGun.bulletsPerClip * reserveAmmoLimit;
            gift = weapon.ShotGun.bulletsPerClip * pickAmmoMultiply;
            break;
        case gunType::GRENADE_LAUNCHER:
            // Grenades are counted singly, so the settings apply without a clip size.
            reserve = &weapon.grenadeLauncher.ammoCount;
            limit = reserveAmmoLimit;
            gift = pickAmmoMultiply;
            break;
        case gunType::KNIFE:
            return false;
    }
    if (*reserve >= limit) {
        text = "Full Ammo    ";
        AddMessage(kFullAmmo);
        return false;
    }
    *reserve += gift;
    return true;
}

void WeaponPickUp::PickWeapon() {
    GameObject& item = *WeaponToPick;
    if (pickUpStyle == PickUpStyle::Replace) {
        Replace(item);
    } else {
        Add(item);
    }
}

void WeaponPickUp::Replace(GameObject& item) {
    WeaponManager& manager = *weapManager;
    Transform* spawn = missing_.Require(*this, spawnObject, "Replace", "spawnObject");
    // The entry at `index` is read rather than SelectedWeapon because that same entry is
    // overwritten below.
    GameObject* inHand = manager.index < manager.CarriedCount() && manager.allWeapons[manager.index]
                             ? manager.allWeapons[manager.index]->gameObject()
                             : nullptr;
    // Everything needed is checked before the first change, so a refusal leaves the row, the item
    // and the offer intact.
    if (!weaponToThrow || !spawn || !inHand) {
        const std::string name = inHand ? inHand->GetComponent<WeaponScript>()->weaponName : "";
        missing_.Report(*this, "Replace", "an item template in weapons named '" + name + "'");
        return;
    }
    GameObject* thrown =
        gameObject()->scene()->Instantiate(*weaponToThrow, spawn->position(), spawn->rotation());
    // AssignWeapon finds weapons by object name, so the thrown item must carry its template's
    // exact name to be picked up again.
    thrown->name = weaponToThrow->name;
    if (auto* body = thrown->GetComponent<Rigidbody>()) {
        // The push goes along the spawn point's downward axis, so turning that transform aims the
        // throw.
        body->AddForce(-spawn->up() * throwForce);
    }
    // Both objects are taken before the row entry changes; after the next line the old weapon
    // could no longer be reached through `index`.
    StartCoroutine(manager.SwitchWeapons(inHand, newWeapon->gameObject()));
    manager.allWeapons[manager.index] = newWeapon;
    gameObject()->scene()->Destroy(item);
    WeaponToPick = nullptr;
    AddMessage(kPicked + newWeapon->weaponName);
}

void WeaponPickUp::Add(GameObject& item) {
    WeaponManager& manager = *weapManager;
    GameObject* inHand = manager.SelectedWeapon ? manager.SelectedWeapon->gameObject() : nullptr;
    // Update has already turned away carried weapons, so this adds no duplicate. The entry goes in
    // before `index` is set from the new count: with two carried, the third lands at 2.
    manager.allWeapons.push_back(newWeapon);
    manager.index = manager.CarriedCount() - 1;
    StartCoroutine(manager.SwitchWeapons(inHand, newWeapon->gameObject()));
    gameObject()->scene()->Destroy(item);
    WeaponToPick = nullptr;
    AddMessage(kPicked + newWeapon->weaponName);
}

void WeaponPickUp::AddMessage(std::string message) {
    // actionsList and timer must grow and shrink together, since a message and its time share one
    // position.
    actionsList.push_back(std::move(message));
    timer.push_back(messageTimeOut);
}

void WeaponPickUp::AgeMessages() {
    // Runs from the end so that erasing an entry does not shift those still to be visited.
    for (size_t i = timer.size(); i-- > 0;) {
        timer[i] -= Time::deltaTime();
        if (timer[i] < 0) {
            timer.erase(timer.begin() + static_cast<long>(i));
            actionsList.erase(actionsList.begin() + static_cast<long>(i));
        }
    }
    // Drops one oldest message per call, so seven messages under a limit of five take two frames
    // to trim.
    if (static_cast<int>(actionsList.size()) > actionsToDisplay) {
        timer.erase(timer.begin());
        actionsList.erase(actionsList.begin());
    }
}

void WeaponPickUp::DrawPrompt() {
    const float target = WeaponToPick ? kPromptOpacity : 0.0f;
    // The name is kept when the offer ends, so the prompt fades out with its last text.
    if (WeaponToPick) {
        weapName = WeaponToPick->name;
    }
    color = Math::Lerp(color, target, Time::deltaTime() * kPromptFadeRate);
    GUI::SetColor(Color(1, 1, 1, color));
    if (!weapManager || Carried(newWeapon.get()) || color <= kInvisible) {
        return;
    }
    text = kPrompt + weapName;
    // The fixed part has 22 characters, so a four-letter name makes 26 and a box 260 px wide; on a
    // 1920 px screen it starts at 830.
    const int width = static_cast<int>(text.size()) * kCharacterWidth;
    GUI::Box(Rect(Screen::width() / 2 - width / 2, Screen::height() - 105, width, 45), text);
}

void WeaponPickUp::DrawMessages() {
    GUI::SetColor(Color(1, 1, 1, kMessageOpacity));
    const int count = static_cast<int>(actionsList.size());
    if (count == 0) {
        return;
    }
    const float height = static_cast<float>(Screen::height());
    // The area's top rises with the count so the last box stays near the bottom: three messages on
    // a 1080 px screen start at 1080 - 99 - 10 = 971.
    GUILayout::BeginArea(Rect(10, height - kMessageSpacing * count - 10, kMessageWidth, height));
    for (const std::string& message : actionsList) {
        GUILayout::Box(message,
                       {GUILayout::Width(kMessageWidth), GUILayout::Height(kMessageHeight)});
    }
    GUILayout::EndArea();
}
