#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

class Transform;

// How a queued clip waits: until the clips playing and queued before it have completed, or
// not at all (its copy starts at once and stops, or fades out, the others).
enum class QueueMode { CompleteOthers, PlayNow };

// The playback of one clip on one clip player. A state is found by its clip's name; a queued
// play is a copy of it with its own speed and time, alive until it completes.
class AnimationState {
public:
    const std::string& name() const { return clip_->name; }
    const AssetRef<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_->length; }
    // time / length: 0.5 halfway through the first pass, 1.5 halfway through the second loop.
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float normalized) { time = normalized * length(); }

    float speed = 1;   // playback rate; 0.5 is half speed, negative plays backwards
    float time = 0;    // seconds from the clip's start; grows past the end in Loop and ClampForever
    float weight = 0;  // 0..1 share in the blended pose
    bool enabled = false;                   // playing
    WrapMode wrapMode = WrapMode::Default;  // Default: the player's

private:
    friend class Animation;

    explicit AnimationState(AssetRef<AnimationClip> clip)
        : wrapMode(clip->wrapMode), clip_(std::move(clip)) {}

    AssetRef<AnimationClip> clip_;
    // Weight fading: towards targetWeight_ at fadeRate_ per second; 0 when not fading.
    float targetWeight_ = 0;
    float fadeRate_ = 0;
    bool stopWhenFaded_ = false;
    bool copy_ = false;     // made by a queued play; dropped once it stops
    bool waiting_ = false;  // queued, not started yet
    bool ending_ = false;   // reached its end or faded out in this pass
    float queueFade_ = 0;   // seconds of cross-fade when its turn comes
    // The transform each curve of the clip drives, found by path on first use.
    std::vector<Ref<Transform>> targets_;
    bool targetsFound_ = false;
};

// The clip player of one object: named clips posing the objects below it. Every frame after
// Update (see AnimationSystem) the playing states move on by the frame's game time and their
// poses are blended by weight into the local positions and rotations their curves name. It
// animates whether or not anything of it is on screen. A clip name it does not have is
// reported once per name and the call is ignored. Clip events that playback passes call their
// operation on the object's behaviours after the pass; a name nothing answers is reported once.
class Animation final : public Behaviour {
public:
    ~Animation() override;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Playing. Play and CrossFade stop (or fade out) every other state and drop queued plays;
    // a state already playing goes on from where it is.
    bool Play();  // the default clip
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = kDefaultFade);
    // Returns the queued copy (its speed may be set), or null for an unknown name. It is valid
    // until that copy completes.
    AnimationState* PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = kDefaultFade,
                                    QueueMode mode = QueueMode::CompleteOthers);
    void Stop();  // everything, queued plays too
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The state of the clip of that name; null when there is none (not reported).
    AnimationState* State(std::string_view name) const;
    // Adds the clip to `clips` and gives it a state; a clip whose name is taken is refused.
    void AddClip(const AssetRef<AnimationClip>& clip);
    // Sets the player's wrap mode and every state's.
    void SetWrapMode(WrapMode mode);

    // Moves every playing state on by `deltaTime` seconds of game time and poses the objects.
    void Advance(float deltaTime);
    // Advance on every clip player that is enabled on an active object.
    static void AdvanceAll(float deltaTime);

    static constexpr float kDefaultFade = 0.3f;  // seconds

    // Designer fields
    AssetRef<AnimationClip> clip;                // the default clip
    std::vector<AssetRef<AnimationClip>> clips;  // every clip it can play by name
    bool playAutomatically = true;               // plays the default clip when switched on
    WrapMode wrapMode = WrapMode::Default;       // for states whose own mode is Default

private:
    // The blended local pose of one driven transform in one pass.
    struct Pose {
        Transform* target = nullptr;
        Vector3 position;
        float positionWeight = 0;
        Quaternion rotation{0, 0, 0, 0};  // weighted sum, normalised when applied
        float rotationWeight = 0;
    };

    AnimationState* Find(std::string_view name, std::string_view call);
    AnimationState* AddState(const AssetRef<AnimationClip>& clip);
    AnimationState* QueueCopy(std::string_view name, float fadeLength, QueueMode mode,
                              std::string_view call);
    WrapMode EffectiveMode(const AnimationState& state) const;
    float SecondsLeft(const AnimationState& state) const;
    void StartState(AnimationState& state, float fadeLength);
    void StopState(AnimationState& state);
    void DropQueue();
    void StepTime(AnimationState& state, float deltaTime);
    void CollectEvents(const AnimationState& state, float from, float to);
    void CallEvents();
    void StepFade(AnimationState& state, float deltaTime);
    void StartDueQueued();
    void ApplyPose();
    void FindTargets(AnimationState& state);
    Pose& PoseOf(Transform* target);
    // Logs the message the first time `key` is seen by this player.
    template <class... Parts>
    void ReportOnce(const std::string& key, const Parts&... parts);

    std::vector<std::unique_ptr<AnimationState>> states_;  // by clip, and queued copies
    std::vector<AnimationState*> queue_;                   // waiting copies, first due first
    std::set<std::string, std::less<>> reported_;          // problems already logged
    std::vector<Pose> poses_;                              // scratch of ApplyPose
    std::vector<std::string> dueEvents_;  // called after the pass, when the states are settled
};

}  // namespace engine
