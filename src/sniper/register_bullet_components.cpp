/*
 * Enters the rifle, bullet and hit types in the given registry under text names. The names are
 * string literals, so renaming a class does not change the name it is registered under.
 */
#include "sniper/register_bullet_components.h"

#include "sniper/DamageManager.h"
#include "sniper/Gun.h"
#include "sniper/Hit_Body.h"
#include "sniper/Hit_Head.h"
#include "sniper/Hit_Normal.h"
#include "sniper/Qk_ActionPreset.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_BulletHiter.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"
#include "sniper/Qk_SniperManager.h"
#include "sniper/Qk_SoundOnHit.h"

void RegisterBulletComponents(engine::ComponentRegistry& registry) {
    registry.Register<Gun>("Gun");
    registry.Register<Qk_Bullet>("Qk_Bullet");
    registry.Register<Qk_BulletHiter>("Qk_BulletHiter");
    registry.Register<Hit_Head>("Hit_Head");
    registry.Register<Hit_Body>("Hit_Body");
    registry.Register<Hit_Normal>("Hit_Normal");
    registry.Register<Qk_SoundOnHit>("Qk_SoundOnHit");
    registry.Register<DamageManager>("DamageManager");
    registry.Register<Qk_Environment>("Qk_Environment");
    registry.Register<Qk_SniperManager>("Qk_SniperManager");
    registry.Register<Qk_ActionPreset>("Qk_ActionPreset");
    // Qk_Globals goes in by another call: the registry gets a pointer to its ClassFields function,
    // not a component type.
    registry.RegisterClassFields("Qk_Globals", &Qk_Globals::ClassFields);
}
