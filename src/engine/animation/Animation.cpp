/*
 * Plays named clips on one object and blends the playing ones into local transforms. AdvanceAll
 * runs Advance on the players in liveAnimations; Advance steps times and fades, starts queued
 * copies that are due, applies the pose, stops ended states, removes finished copies and then
 * calls clip events. states_ owns the states and queue_ points at the waiting copies among them,
 * so a copy must leave queue_ before it is erased. Play and stop calls change only playback state;
 * transforms move in ApplyPose.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Clip players enabled on active objects, in the order they were switched on.
EnabledList<Animation> liveAnimations;

// Slack on "the others have completed", so rounding of the fixed frame time does not hold a
// queued clip back by a frame.
constexpr float kQueueSlack = 1e-5f;

}  // namespace

// The live list holds plain pointers, so the player leaves it here too, in case it is destroyed
// without having been disabled.
Animation::~Animation() {
    liveAnimations.Leave(this);
}

void Animation::Fields(FieldVisitor& visitor) {
    FIELD(clip);
    FIELD(clips);
    FIELD(playAutomatically);
    FIELD(wrapMode);
}

void Animation::Awake() {
    for (const AssetRef<AnimationClip>& listed : clips) {
        if (listed) {
            AddState(listed);
        }
    }
    // Comes after the list: if the default clip is also listed, AddState finds the existing state
    // and adds nothing.
    if (clip) {
        AddState(clip);
    }
}

void Animation::OnEnable() {
    liveAnimations.Join(this);
    // Disabling leaves the states as they are, so a player switched on again resumes what was
    // playing instead of starting the default clip.
    if (playAutomatically && clip && !isPlaying()) {
        Play();
    }
}

void Animation::OnDisable() {
    liveAnimations.Leave(this);
}

template <class... Parts>
void Animation::ReportOnce(const std::string& key, const Parts&... parts) {
    // insert reports false for a key already present. Keys carry a prefix such as "name:" or
    // "path:", so different problems with the same clip do not hide each other.
    if (reported_.insert(key).second) {
        Log::Warning("Animation on '", gameObject()->Path(), "': ", parts...);
    }
}

AnimationState* Animation::AddState(const AssetRef<AnimationClip>& added) {
    if (AnimationState* existing = State(added->name)) {
        if (existing->clip().get() != added.get()) {
            ReportOnce("twice:" + added->name, "two clips are named '", added->name,
                       "'; the second is ignored");
            return nullptr;
        }
        return existing;
    }
    // Each state has its own allocation, so pointers in queue_ and those handed to callers stay
    // valid when the vector grows.
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(added)));
    return states_.back().get();
}

void Animation::AddClip(const AssetRef<AnimationClip>& added) {
    if (!added || State(added->name)) {
        AddState(added);  // the same clip again changes nothing; another of its name is reported
        return;
    }
    clips.push_back(added);
    AddState(added);
}

AnimationState* Animation::State(std::string_view name) const {
    for (const auto& state : states_) {
        // Copies share their original's name. Skipping them makes a lookup by name reach the
        // lasting state, not a queued play that is about to be removed.
        if (!state->copy_ && state->name() == name) {
            return state.get();
        }
    }
    return nullptr;
}

AnimationState* Animation::Find(std::string_view name, std::string_view call) {
    AnimationState* state = State(name);
    if (!state) {
        ReportOnce("name:" + std::string(name), "no clip named '", name, "' (", call, "); ignored");
    }
    return state;
}

bool Animation::Play() {
    if (!clip) {
        ReportOnce("default", "no default clip to play; ignored");
        return false;
    }
    AddState(clip);  // a default clip set at run time may have no state yet
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = Find(name, "Play");
    if (!state) {
        return false;
    }
    DropQueue();
    StartState(*state, 0);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (AnimationState* state = Find(name, "CrossFade")) {
        DropQueue();
        StartState(*state, fadeLength);
    }
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode mode) {
    return QueueCopy(name, 0, mode, "PlayQueued");
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength,
                                           QueueMode mode) {
    return QueueCopy(name, fadeLength, mode, "CrossFadeQueued");
}

AnimationState* Animation::QueueCopy(std::string_view name, float fadeLength, QueueMode mode,
                                     std::string_view call) {
    AnimationState* original = Find(name, call);
    if (!original) {
        return nullptr;
    }
    // The copy takes over speed and wrap mode but starts at time 0 and weight 0, whatever the
    // original is doing.
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(original->clip_)));
    AnimationState* copy = states_.back().get();
    copy->speed = original->speed;
    copy->wrapMode = original->wrapMode;
    copy->copy_ = true;
    copy->queueFade_ = fadeLength;
    // PlayNow does not touch queue_: copies already waiting stay there and now wait for this one
    // as well.
    if (mode == QueueMode::PlayNow) {
        StartState(*copy, fadeLength);
    } else {
        copy->waiting_ = true;
        queue_.push_back(copy);
        // Checked at once, so on an idle player the copy starts within this call and not at the
        // next Advance.
        StartDueQueued();
    }
    return copy;
}

void Animation::Stop() {
    for (const auto& state : states_) {
        StopState(*state);
    }
    DropQueue();
}

void Animation::Stop(std::string_view name) {
    if (!Find(name, "Stop")) {
        return;
    }
    for (const auto& state : states_) {
        if (state->name() == name) {
            StopState(*state);
        }
    }
    // StopState cleared waiting_ on these copies, so the next Advance erases them from states_;
    // their pointers have to be gone from queue_ by then.
    std::erase_if(queue_, [&](AnimationState* queued) { return queued->name() == name; });
}

void Animation::Rewind() {
    for (const auto& state : states_) {
        state->time = 0;
    }
}

void Animation::Rewind(std::string_view name) {
    if (!Find(name, "Rewind")) {
        return;
    }
    for (const auto& state : states_) {
        if (state->name() == name) {
            state->time = 0;
        }
    }
}

bool Animation::isPlaying() const {
    // A waiting copy is not enabled yet, so a player with nothing but queued plays does not count
    // as playing.
    return std::any_of(states_.begin(), states_.end(),
                       [](const auto& state) { return state->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const auto& state) { return state->enabled && state->name() == name; });
}

void Animation::SetWrapMode(WrapMode mode) {
    wrapMode = mode;
    for (const auto& state : states_) {
        state->wrapMode = mode;
    }
}

// The state's own mode wins, then the player's, and Once applies when both are Default.
WrapMode Animation::EffectiveMode(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) {
        return state.wrapMode;
    }
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

// Fades every other playing state out over fadeLength (0: stops them) and this one in.
void Animation::StartState(AnimationState& state, float fadeLength) {
    const bool fades = fadeLength > 0;
    for (const auto& other : states_) {
        if (other.get() == &state || !other->enabled) {
            continue;
        }
        // The rate is for a full change of weight: with fadeLength 0.5 it is 2 per second, so a
        // state at weight 0.6 is gone after 0.3 seconds.
        if (fades) {
            other->targetWeight_ = 0;
            other->fadeRate_ = 1 / fadeLength;
            other->stopWhenFaded_ = true;
        } else {
            StopState(*other);
        }
    }
    // time is left alone, so a playing state goes on from its place. In a fade the weight is kept
    // too, so a state called back while fading out rises from its current share without a jump.
    state.enabled = true;
    state.waiting_ = false;
    state.ending_ = false;
    state.stopWhenFaded_ = false;
    state.targetWeight_ = 1;
    if (fades) {
        state.fadeRate_ = 1 / fadeLength;
    } else {
        state.weight = 1;
        state.fadeRate_ = 0;
    }
}

void Animation::StopState(AnimationState& state) {
    state.enabled = false;
    state.waiting_ = false;
    state.ending_ = false;
    state.stopWhenFaded_ = false;
    // Resetting the time here is what makes the next Play of a stopped state begin at the start of
    // the clip.
    state.time = 0;
    state.weight = 0;
    state.targetWeight_ = 0;
    state.fadeRate_ = 0;
}

void Animation::DropQueue() {
    for (AnimationState* queued : queue_) {
        queued->waiting_ = false;  // never started: swept after the next pass
    }
    queue_.clear();
}

// Seconds until the state completes by reaching its end or fading out, infinite when neither will
// happen. A Once clip of length 2 at time 0.5 and speed 2 has 0.75 left; at speed -1 it has 0.5. A
// looping clip counts as finite only while it fades out to a stop.
float Animation::SecondsLeft(const AnimationState& state) const {
    if (state.ending_) {
        return 0;
    }
    float left = std::numeric_limits<float>::infinity();
    if (EffectiveMode(state) == WrapMode::Once) {
        if (state.speed > 0) {
            left = (state.length() - state.time) / state.speed;
        } else if (state.speed < 0) {
            left = state.time / -state.speed;
        }
    }
    if (state.stopWhenFaded_ && state.fadeRate_ > 0) {
        left = std::min(left, state.weight / state.fadeRate_);
    }
    return std::max(0.0f, left);
}

void Animation::StartDueQueued() {
    while (!queue_.empty()) {
        AnimationState* next = queue_.front();
        float longest = 0;
        for (const auto& state : states_) {
            if (state->enabled) {
                longest = std::max(longest, SecondsLeft(*state));
            }
        }
        // The copy starts early by its own fade length, so a 0.3 second cross-fade overlaps the
        // last 0.3 seconds of what is playing. An endless loop holds the queue until it is stopped
        // or faded out.
        if (longest > next->queueFade_ + kQueueSlack) {
            return;
        }
        queue_.erase(queue_.begin());
        // The started copy is now enabled, so the next round measures it too and the one queued
        // behind it waits its turn.
        StartState(*next, next->queueFade_);
    }
}

void Animation::StepTime(AnimationState& state, float deltaTime) {
    const float from = state.time;
    state.time += deltaTime * state.speed;
    CollectEvents(state, from, state.time);
    if (EffectiveMode(state) == WrapMode::Once) {
        // Only marks the end; Advance stops the state after the pose is applied. Playing backwards
        // from time 0 ends on the first step, so such a play needs its time set first.
        const bool pastEnd = state.speed >= 0 ? state.time >= state.length() : state.time <= 0;
        state.ending_ = state.ending_ || pastEnd;
    }
}

// An event at time e is passed at e + k × length for k = 0, 1, ... while the clip loops, and
// at e only otherwise; a pass that starts at 0 includes an event at 0.
void Animation::CollectEvents(const AnimationState& state, float from, float to) {
    // Ordering the two times lets backward playback use the same count. The events due are the
    // passes up to high minus those up to low: with length 2, an event at 0.5 and a step from 1.9
    // to 4.6, that is 3 - 1 = 2 calls, for 2.5 and 4.5.
    const float low = std::min(from, to);
    const float high = std::max(from, to);
    const float length = state.length();
    const bool loops = EffectiveMode(state) == WrapMode::Loop && length > 0;
    const auto passes = [&](float time, float at) {
        if (time < at) {
            return 0.0f;
        }
        return loops ? std::floor((time - at) / length) + 1 : 1.0f;
    };
    for (const ClipEvent& event : state.clip()->events()) {
        // An event exactly at low was counted by the step that reached it. At low 0 there was no
        // such step, so nothing is subtracted and an event at 0 is called.
        const float before = low > 0 ? passes(low, event.time) : 0.0f;
        for (float n = passes(high, event.time) - before; n > 0; --n) {
            dueEvents_.push_back(event.function);
        }
    }
}

void Animation::CallEvents() {
    if (dueEvents_.empty()) {
        return;  // most frames: no list of behaviours to build
    }
    std::vector<std::string> due;
    // Swapping empties the member before any operation runs, so the loop works on its own list and
    // no name is called again in the next pass.
    due.swap(dueEvents_);
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    const std::vector<Behaviour*> behaviours = GetComponents<Behaviour>();
    for (const std::string& function : due) {
        const bool answered =
            std::any_of(behaviours.begin(), behaviours.end(), [&](const Behaviour* behaviour) {
                const ComponentType* type = registry.TypeOf(*behaviour);
                return type && type->FindOperation(function);
            });
        if (!answered) {
            ReportOnce("event:" + function, "clip event '", function,
                       "': no behaviour here has that operation");
            continue;
        }
        gameObject()->SendMessage(function, {}, false);
    }
}

void Animation::StepFade(AnimationState& state, float deltaTime) {
    if (state.fadeRate_ <= 0) {
        return;
    }
    state.weight =
        Math::MoveTowards(state.weight, state.targetWeight_, state.fadeRate_ * deltaTime);
    // The exact comparison relies on MoveTowards landing on the target and not stepping past it.
    if (state.weight == state.targetWeight_) {
        state.fadeRate_ = 0;
        state.ending_ = state.ending_ || (state.weight == 0 && state.stopWhenFaded_);
    }
}

void Animation::Advance(float deltaTime) {
    for (const auto& state : states_) {
        if (state->enabled) {
            StepTime(*state, deltaTime);
            StepFade(*state, deltaTime);
        }
    }
    // Runs before the pose so that a copy starting now already shows in this frame, leaving no gap
    // after the clip before it.
    StartDueQueued();
    ApplyPose();  // a state that ended in this pass shows its last pose once more
    for (const auto& state : states_) {
        if (state->ending_) {
            StopState(*state);
        }
    }
    // Follows the stops above, which clear enabled on ended copies. Waiting copies are spared
    // because queue_ still points at them.
    std::erase_if(states_, [](const auto& state) {
        return state->copy_ && !state->enabled && !state->waiting_;
    });
    // Comes last because an operation may call Play, Stop or PlayQueued on this player, which
    // would disturb the loops over states_ above.
    CallEvents();
}

void Animation::AdvanceAll(float deltaTime) {
    for (Animation* animation : liveAnimations.items()) {
        animation->Advance(deltaTime);
    }
}

void Animation::FindTargets(AnimationState& state) {
    if (state.targetsFound_) {
        return;
    }
    // The search runs once per state, so objects added or renamed later are not picked up by it.
    state.targetsFound_ = true;
    for (const ClipCurve& curve : state.clip()->curves()) {
        Transform* target = curve.path.empty() ? transform() : transform()->Find(curve.path);
        if (!target) {
            ReportOnce("path:" + state.name() + ":" + curve.path, "clip '", state.name(),
                       "' moves '", curve.path, "', which is not below it; that curve is skipped");
        }
        // A missing target is stored as well, which keeps targets_[i] in step with curves()[i] in
        // ApplyPose.
        state.targets_.emplace_back(target);
    }
}

// The reference holds only until the next call, since adding a pose can move the whole vector.
Animation::Pose& Animation::PoseOf(Transform* target) {
    const auto found = std::find_if(poses_.begin(), poses_.end(),
                                    [&](const Pose& pose) { return pose.target == target; });
    if (found != poses_.end()) {
        return *found;
    }
    Pose pose;
    pose.target = target;
    poses_.push_back(pose);
    return poses_.back();
}

// Each driven transform takes the weighted mean of the poses of the states that move it.
void Animation::ApplyPose() {
    poses_.clear();
    for (const auto& state : states_) {
        if (!state->enabled || state->weight <= 0) {
            continue;
        }
        FindTargets(*state);
        const float length = state->length();
        // At time 5 a clip of length 2 is sampled at 1 when it loops and at 2 otherwise, so a clip
        // that ran past its end shows its final pose.
        const float at = EffectiveMode(*state) == WrapMode::Loop
                             ? Math::Repeat(state->time, length)
                             : Math::Clamp(state->time, 0.0f, length);
        const std::vector<ClipCurve>& curves = state->clip()->curves();
        for (size_t i = 0; i < curves.size(); ++i) {
            Transform* target = state->targets_[i].get();
            if (!target) {
                continue;
            }
            Pose& pose = PoseOf(target);
            const float weight = state->weight;
            // Position and rotation keep separate weights, because a curve may have only one of
            // them and the other must stay untouched on the target.
            if (!curves[i].position.empty()) {
                pose.position += curves[i].SamplePosition(at) * weight;
                pose.positionWeight += weight;
            }
            if (!curves[i].rotation.empty()) {
                Quaternion q = curves[i].SampleRotation(at);
                // A quaternion and its negative are the same rotation, but summed with opposite
                // signs they would cancel out. The first one meets a zero sum and is taken as it
                // is.
                if (Quaternion::Dot(pose.rotation, q) < 0) {
                    q = {-q.x, -q.y, -q.z, -q.w};  // the same rotation, on the sum's side
                }
                pose.rotation = {pose.rotation.x + q.x * weight, pose.rotation.y + q.y * weight,
                                 pose.rotation.z + q.z * weight, pose.rotation.w + q.w * weight};
                pose.rotationWeight += weight;
            }
        }
    }
    for (const Pose& pose : poses_) {
        if (pose.positionWeight > 0) {
            // Dividing by the summed weight gives a true mean: x = 10 at weight 0.2 and x = 20 at
            // 0.6 give 14 / 0.8 = 17.5. A state fading in alone therefore shows its full pose from
            // the start.
            pose.target->SetLocalPosition(pose.position / pose.positionWeight);
        }
        if (pose.rotationWeight > 0) {
            // Normalising removes the scale of the summed weights, so no division is needed here.
            pose.target->SetLocalRotation(pose.rotation.normalized());
        }
    }
}

}  // namespace engine
