/*
 * Plays the sound at the struck point before the base handling.
 */
#include "sniper/Hit_Normal.h"

void Hit_Normal::OnHit(engine::RaycastHit hit, Qk_Bullet* bullet) {
    PlayHitSound(hit.point);
    Qk_BulletHiter::OnHit(hit, bullet);
}
