#include "sniper/Qk_ActionPreset.h"

void Qk_ActionPreset::Shoot(engine::GameObject* /*bullet*/) {}

void Qk_ActionPreset::FirstDetected(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                    engine::Vector3 /*point*/) {}

void Qk_ActionPreset::TargetDetected(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                     engine::Vector3 /*point*/) {}

void Qk_ActionPreset::TargetHited(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                  engine::Vector3 /*point*/) {}

void Qk_ActionPreset::OnBulletDestroy() {}
