#include "sniper/Qk_Bullet.h"

using namespace engine;

void Qk_Bullet::Fields(FieldVisitor&) {}
void Qk_Bullet::Operations(OperationList<Qk_Bullet>&) {}
void Qk_Bullet::Awake() {}
void Qk_Bullet::Start() {}
void Qk_Bullet::FixedUpdate() {}
void Qk_Bullet::Update() {}
bool Qk_Bullet::RayShoot(bool) {
    return false;
}
bool Qk_Bullet::CompareCastHit(const casthit& a, const casthit& b) {
    return a.distance < b.distance;
}
