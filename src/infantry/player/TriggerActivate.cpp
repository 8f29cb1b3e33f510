/*
 * Shows a prompt while the player is in the trigger volume and, on use, runs a one-time finishing
 * sequence: teleport, weapons on, menu marked finished, fog cleared, then this object destroyed.
 * The enter and exit callbacks maintain inside and player, which Update needs together; OnGUI
 * reads only inside.
 */
#include "infantry/player/TriggerActivate.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "game/ActionInput.h"
#include "game/Pause.h"
#include "game/PlayerCommand.h"
#include "infantry/level/MainMenu.h"

using namespace engine;

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kUpdate = "Update";
constexpr Color kTint{1, 1, 1, 0.9f};
constexpr int kDepth = -10;
constexpr int kCharacterWidth = 9;  // px of box per character of the prompt
constexpr int kHalfHeight = 25;     // px
constexpr int kHeight = 50;         // px

// Characters, not bytes: the prompt's accents take two bytes each.
int CharacterCount(std::string_view text) {
    int count = 0;
    for (unsigned char byte : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. An accented e, 0xC3
        // 0xA9, counts once: 0xC3 masks to 0xC0, 0xA9 to 0x80.
        count += (byte & 0xC0) != 0x80;
    }
    return count;
}

bool IsPlayer(const Collider* other) {
    return other && other->gameObject()->CompareTag(kPlayerTag);
}

}  // namespace

void TriggerActivate::Fields(FieldVisitor& visitor) {
    FIELD(guiStyle);
    FIELD(weaps);
    FIELD(teleportPoint);
    FIELD(mm);
    STATE(inside);
    STATE(player);
}

void TriggerActivate::Update() {
    // The command's flag brings in the gamepad, whose right shoulder button SoldierPad writes
    // there.
    const bool use = game::ActionDown(game::Action::Use) || game::PlayerCommand::Current().use;
    if (!inside || !use || !player) {
        return;
    }
    Transform* point = missing_.Require(*this, teleportPoint, kUpdate, "teleportPoint");
    if (!point) {
        return;
    }
    player->transform()->SetPositionAndRotation(point->position(), point->rotation());
    // Cleared before the remaining lookups, so the prompt disappears even if a missing reference
    // ends the sequence early.
    inside = false;
    GameObject* weapons = missing_.Require(*this, weaps, kUpdate, "weaps");
    if (!weapons) {
        return;
    }
    weapons->SetActive(true);
    MainMenu* menu = missing_.Require(*this, mm, kUpdate, "mm");
    if (!menu) {
        return;
    }
    menu->finishedGame = true;
    if (auto* look = SceneManager::GetActiveScene().FindObjectOfType<RenderSettings>()) {
        look->fogDensity = 0;
    }
    Destroy(gameObject());
}

// The prompt belongs to the world view: the menu's panels cover it while the game is paused.
void TriggerActivate::OnGUI() {
    if (!inside || game::GamePaused()) {
        return;
    }
    GUI::SetSkin(&guiStyle);
    GUI::SetColor(kTint);
    GUI::SetDepth(kDepth);
    // A prompt of 20 characters gets a box 180 px wide, starting 90 px left of the screen's
    // centre. kHalfHeight has to stay half of kHeight for the box to be centred vertically too.
    const int width = CharacterCount(kPrompt) * kCharacterWidth;
    GUI::Box(
        Rect(Screen::width() / 2 - width / 2, Screen::height() / 2 - kHalfHeight, width, kHeight),
        kPrompt);
}

void TriggerActivate::OnTriggerEnter(Collider* other) {
    if (IsPlayer(other)) {
        inside = true;
        player.Reset(other->gameObject());
    }
}

void TriggerActivate::OnTriggerExit(Collider* other) {
    if (IsPlayer(other)) {
        inside = false;
        player.Reset(nullptr);
    }
}
