/*
 * Fills the engine's component registry with the infantry types, pairing each class with a text
 * name. The function is one flat run of calls that keeps no state of its own. WeaponClips, the
 * shared base of WeaponAnimation and SniperAnimation, is not in the list: its constructor is
 * protected, so only the two derived types are created.
 */
#include "infantry/register_components.h"

#include "engine/ComponentRegistry.h"
#include "infantry/level/ExplosiveBarrel.h"
#include "infantry/level/MainMenu.h"
#include "infantry/level/ShootingTarget.h"
#include "infantry/player/CameraBob.h"
#include "infantry/player/CharacterAnimation.h"
#include "infantry/player/DrawPlayerName.h"
#include "infantry/player/EnableHelper.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPSSoundController.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/FPSinput.h"
#include "infantry/player/Flashlight.h"
#include "infantry/player/Ladder.h"
#include "infantry/player/LadderPlayer.h"
#include "infantry/player/TriggerActivate.h"
#include "infantry/player/ViewToggle.h"
#include "infantry/player/WalkSway.h"
#include "infantry/weapons/AmmoDeactivator.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/ExplosionDamage.h"
#include "infantry/weapons/Projectile.h"
#include "infantry/weapons/SniperAnimation.h"
#include "infantry/weapons/WaitForDestroy.h"
#include "infantry/weapons/WeaponAnimation.h"
#include "infantry/weapons/WeaponItem.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponPickUp.h"
#include "infantry/weapons/WeaponScript.h"

// The caller supplies the registry and decides when it is filled. A new component needs both its
// header above and a line here.
void RegisterInfantryComponents(engine::ComponentRegistry& registry) {
    (void)registry;
    // The name is a literal independent of the C++ type, so renaming a class leaves the registered
    // name unchanged until the string is edited too.
    registry.Register<CameraBob>("CameraBob");
    registry.Register<CharacterAnimation>("CharacterAnimation");
    registry.Register<DrawPlayerName>("DrawPlayerName");
    registry.Register<EnableHelper>("EnableHelper");
    registry.Register<FPSMouseLook>("FPSMouseLook");
    registry.Register<FPSSoundController>("FPSSoundController");
    registry.Register<FPScontroller>("FPScontroller");
    registry.Register<FPSinput>("FPSinput");
    registry.Register<Flashlight>("Flashlight");
    registry.Register<Ladder>("Ladder");
    registry.Register<LadderPlayer>("LadderPlayer");
    // From here the level types follow, then the remaining player types and the weapon types; no
    // line uses the result of an earlier one.
    registry.Register<ExplosiveBarrel>("ExplosiveBarrel");
    registry.Register<MainMenu>("MainMenu");
    registry.Register<ShootingTarget>("ShootingTarget");
    registry.Register<TriggerActivate>("TriggerActivate");
    registry.Register<ViewToggle>("ViewToggle");
    registry.Register<WalkSway>("WalkSway");
    registry.Register<AmmoDeactivator>("AmmoDeactivator");
    registry.Register<Bullet>("Bullet");
    registry.Register<ExplosionDamage>("ExplosionDamage");
    registry.Register<Projectile>("Projectile");
    registry.Register<SniperAnimation>("SniperAnimation");
    registry.Register<WaitForDestroy>("WaitForDestroy");
    registry.Register<WeaponAnimation>("WeaponAnimation");
    registry.Register<WeaponItem>("WeaponItem");
    registry.Register<WeaponManager>("WeaponManager");
    registry.Register<WeaponPickUp>("WeaponPickUp");
    registry.Register<WeaponScript>("WeaponScript");
}
