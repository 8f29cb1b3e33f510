#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector2.h"

// The sample scene's demo components: small enough to keep in one file, there so the runner
// and the scenarios have timed calls, input and shared fields to drive until the game's own
// scenes exist.
namespace app {

// Switches a light object on and off every `interval` seconds of game time and counts it.
class SampleBeacon : public engine::Behaviour {
public:
    void Start() override;

    void Fields(engine::FieldVisitor& visitor) override;
    static void ClassFields(engine::FieldVisitor& visitor);
    static void Operations(engine::OperationList<SampleBeacon>& operations);

    // Timed call, also callable by the runner: one blink now, the next after `interval`.
    void Blink();
    void SetInterval(float seconds);

    // Designer fields
    float interval = 0.5f;                  // seconds between blinks, > 0
    engine::Ref<engine::GameObject> light;  // the object switched on and off

    // Runtime state
    int blinks = 0;  // since this beacon started

    // Class-wide
    static inline int totalBlinks = 0;  // every beacon's blinks since start-up, across loads
};

// Reads the player's input each frame: Escape pauses (time scale 0), "Horizontal" moves the
// object, and keys, buttons, mouse and touches are counted.
class SampleControls : public engine::Behaviour {
public:
    void Update() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float speed = 2;  // metres per second at full "Horizontal"

    // Runtime state
    bool paused = false;
    int jumps = 0;              // frames on which Space went down
    int framesHeld = 0;         // frames with w held
    int shots = 0;              // frames on which "Fire1" went down
    float lastMouseX = 0;       // "Mouse X" of the last frame
    int taps = 0;               // touches that began
    engine::Vector2 lastTouch;  // where the last touch began, pixels, y from the bottom
};

// Turns its object about the vertical axis.
class SampleSpinner : public engine::Behaviour {
public:
    void Update() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float degreesPerSecond = 90;  // positive turns right seen from above

    // Runtime state
    float angle = 0;  // degrees turned so far, 0..360
};

// Registers the demo component types.
void RegisterSampleComponents(engine::ComponentRegistry& registry);

}  // namespace app
