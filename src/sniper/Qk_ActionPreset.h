#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

class Qk_ActionCamera;
class Qk_Bullet;
class Qk_BulletHiter;

// A camera preset of the bullet-follow camera: the sniper bullet tells it when it is fired,
// when a target is found ahead, when it hits and when it is finished. The base marks what the
// camera has heard (a target ahead, a target struck) and ends the action of a bullet that
// finished without striking a target; the derived presets place the camera and slow time.
// A preset that found no camera ignores every report.
class Qk_ActionPreset : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;

    // Looks up the scene's bullet-follow camera; at the preset's start and the camera's.
    void FindCamera();

    // Reports of the sniper bullet, in the order they can come.
    // At the bullet's creation, with the bullet's object.
    virtual void Shoot(engine::GameObject* bullet);
    // A part with a hit receiver lies on the bullet's predicted or straight path.
    virtual void FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point);
    // The running detection found a part with a hit receiver ahead of the bullet.
    virtual void TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point);
    // The bullet struck a part with a hit receiver.
    virtual void TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point);
    // The bullet is finished.
    virtual void OnBulletDestroy();

    // Runtime state
    engine::Ref<Qk_ActionCamera> ActionCam;  // the scene's bullet-follow camera, found by type
};

// What a new bullet asks of the scene's bullet-follow camera: the preset for it, or null. The
// camera component implements it beside being a behaviour; a scene without one gives bullets
// no preset.
class Qk_ActionPresetSource {
public:
    virtual ~Qk_ActionPresetSource() = default;
    virtual Qk_ActionPreset* GetPresets() = 0;
};
