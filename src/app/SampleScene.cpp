/*
 * Demo components that exercise timed calls, player input and per-frame motion. The beacon keeps
 * itself going: its start schedules the first blink and each completed blink schedules the next,
 * while the controls and the spinner do their work in every update. Their field functions hand
 * settings and running counts to a visitor under the members' own names.
 */
#include "app/SampleScene.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace app {
namespace {

// Timed-call and runner operation names.
constexpr const char* kBlink = "Blink";
constexpr const char* kSetInterval = "SetInterval";

}  // namespace

// SampleBeacon ---------------------------------------------------------------------------------

void SampleBeacon::Start() {
    Invoke(kBlink, interval);
}

void SampleBeacon::Fields(engine::FieldVisitor& visitor) {
    FIELD(interval);
    FIELD(light);
    STATE(blinks);
}

void SampleBeacon::ClassFields(engine::FieldVisitor& visitor) {
    STATE(totalBlinks);
}

void SampleBeacon::Operations(engine::OperationList<SampleBeacon>& operations) {
    operations.Add(kBlink, &SampleBeacon::Blink);
    operations.Add(kSetInterval, &SampleBeacon::SetInterval);
}

// Without a light it returns before scheduling again, so the rhythm stops until something calls
// Blink once more.
void SampleBeacon::Blink() {
    CancelInvoke(kBlink);  // a blink called from outside restarts the rhythm
    if (!light) {
        engine::Log::Warning(gameObject()->Path(), ": SampleBeacon.light is not set");
        return;
    }
    light->SetActive(!light->activeSelf());
    ++blinks;
    ++totalBlinks;
    engine::Log::Info("SampleBeacon blinked ", blinks);
    Invoke(kBlink, interval);
}

void SampleBeacon::SetInterval(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) {
        engine::Log::Warning(gameObject()->Path(), ": SampleBeacon interval ", seconds,
                             " ignored (it must be above 0)");
        return;
    }
    // The pending blink is not rescheduled; the new interval is used when Blink next schedules its
    // successor.
    interval = seconds;
}

// SampleControls -------------------------------------------------------------------------------

void SampleControls::Update() {
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::Escape)) {
        paused = !paused;
        engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
    }
    if (Input::GetKeyDown(engine::KeyCode::Space)) {
        ++jumps;
    }
    if (Input::GetKey(engine::KeyCode::W)) {
        ++framesHeld;
    }
    if (Input::GetButtonDown("Fire1")) {
        ++shots;
    }
    lastMouseX = Input::GetAxis("Mouse X");
    transform()->Translate(
        {Input::GetAxis("Horizontal") * speed * engine::Time::deltaTime(), 0, 0});
    for (const engine::Touch& touch : Input::touches()) {
        // Several touches can begin in one frame: each adds a tap, and the last one in the list
        // sets lastTouch.
        if (touch.phase == engine::TouchPhase::Began) {
            ++taps;
            lastTouch = touch.position;
        }
    }
}

void SampleControls::Fields(engine::FieldVisitor& visitor) {
    FIELD(speed);
    STATE(paused);
    STATE(jumps);
    STATE(framesHeld);
    STATE(shots);
    STATE(lastMouseX);
    STATE(taps);
    STATE(lastTouch);
}

// SampleSpinner --------------------------------------------------------------------------------

void SampleSpinner::Update() {
    const float step = degreesPerSecond * engine::Time::deltaTime();
    transform()->Rotate({0, step, 0});
    // fmod keeps the sign of its first argument, so 360 is added and the remainder taken again.
    // From 10 a step of -30 gives -20, then 340; from 350 a step of 20 gives 370, then 10.
    angle = std::fmod(std::fmod(angle + step, 360.0f) + 360.0f, 360.0f);
}

void SampleSpinner::Fields(engine::FieldVisitor& visitor) {
    FIELD(degreesPerSecond);
    STATE(angle);
}

void RegisterSampleComponents(engine::ComponentRegistry& registry) {
    registry.Register<SampleBeacon>("SampleBeacon");
    registry.Register<SampleControls>("SampleControls");
    registry.Register<SampleSpinner>("SampleSpinner");
}

}  // namespace app
