#pragma once
// The animation state of one animated object: parameter values, the playing state of every
// layer (with a crossfade in progress), and the bindings from the controller's curves to the
// target's properties. The scene's animator component owns one and calls update once a frame.
//
// Invariants:
// - update() does no allocation and no string work: curves are bound to target handles when the
//   controller or the target changes (setController, swapController, rebind), not per frame.
// - Events are delivered after the step's pose has been written, so the callback may set
//   parameters, play states or swap the controller. It must not call update() (refused).
// - The target is not owned. It must outlive this runtime or be replaced first (rebind(nullptr)).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/AnimatorController.h"

namespace engine::anim {

/// One event crossed by the playhead. The pointers stay valid for the duration of the callback.
struct FiredAnimationEvent {
    const AnimationEvent* event = nullptr;
    const AnimationClip* clip = nullptr;
    int layer = 0;
};

class AnimatorRuntime {
public:
    using EventCallback = std::function<void(const FiredAnimationEvent&)>;

    AnimatorRuntime() = default;
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller, AnimationTarget* target = nullptr);
    AnimatorRuntime(const AnimatorRuntime&) = delete;
    AnimatorRuntime& operator=(const AnimatorRuntime&) = delete;

    // ---- controller and target

    /// Gives the animator a controller (null: none). Parameters take the new controller's
    /// defaults. A layer whose playing state has a state of the same name in the new
    /// controller keeps playing it at the same normalised time (a hat's override swaps clips
    /// without restarting the motion); other layers start their default state. A crossfade
    /// in progress is dropped.
    void setController(std::shared_ptr<const AnimatorController> controller);
    /// setController, keeping the values of bool, int and float parameters that the new
    /// controller has with the same name and type. Triggers are not kept.
    void swapController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    /// Resolves every animated property again against `target` (null: animate nothing) and
    /// reads the new rest pose from it.
    void rebind(AnimationTarget* target);
    AnimationTarget* target() const { return target_; }
    /// Distinct animated properties, and how many of them the target could not resolve.
    int channelCount() const { return static_cast<int>(channels_.size()); }
    int unboundChannelCount() const;

    /// Receives the events of the clips as the playhead crosses them.
    void setEventCallback(EventCallback callback) { eventCallback_ = std::move(callback); }

    // ---- parameters (a name the controller lacks, or a type mismatch, logs a warning and is ignored)

    std::span<const ParameterDefinition> parameters() const;
    /// Names of the parameters of one type, in declaration order (appended to `out`).
    void parameterNames(ParameterType type, std::vector<std::string_view>& out) const;
    /// -1 when there is none; index-based access avoids name lookups in hot code.
    int parameterIndex(std::string_view name) const;

    bool setBool(std::string_view name, bool value);
    bool setInteger(std::string_view name, int value);
    bool setFloat(std::string_view name, float value);
    bool setTrigger(std::string_view name);
    bool resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool isTriggerSet(std::string_view name) const;

    bool setBool(int index, bool value);
    bool setInteger(int index, int value);
    bool setFloat(int index, float value);
    bool setTrigger(int index);
    bool resetTrigger(int index);
    bool getBool(int index) const;
    int getInteger(int index) const;
    float getFloat(int index) const;

    // ---- playback

    /// Jumps to a state at once (no crossfade, no events for the jump). `layer` -1 picks the
    /// first layer that has the state. normalisedTime: 0 = start, 0.5 = half way, 1 = end.
    bool play(std::string_view stateName, int layer = 0, float normalisedTime = 0.0f);
    /// Crossfades from the active state to `stateName` over `durationSeconds`.
    bool crossFade(std::string_view stateName, float durationSeconds, int layer = 0, float normalisedTime = 0.0f);

    /// Playback speed factor for every layer; 0 freezes the animation and its crossfades.
    void setSpeed(float speed) { speed_ = speed; }
    float speed() const { return speed_; }

    /// Root motion on: the motion of the clips' root-motion curves is not written to the target
    /// but reported by rootMotionDelta() after each update, for the owner to move the object
    /// with. Off: those curves animate their object in place like any other curve.
    void setRootMotion(bool extract) { extractRootMotion_ = extract; }
    bool rootMotion() const { return extractRootMotion_; }
    /// Motion of the last update (layer 0), zero when root motion is off.
    const RootMotionDelta& rootMotionDelta() const { return rootMotionDelta_; }

    /// Advances every layer by `dt` seconds × speed, takes the transitions whose conditions
    /// hold, writes the blended pose to the target and then delivers the events crossed.
    void update(float dt);

    // ---- queries (layer 0 unless given; an unknown layer logs and returns a neutral value)

    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// During a crossfade the current state is the one being left, as before it started.
    std::string_view currentStateName(int layer = 0) const;
    /// Unwrapped: 2.25 is a quarter into the third loop. A state that does not loop keeps
    /// counting past 1 while it holds its last frame.
    float currentStateNormalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    /// The state being faded in, empty when no crossfade runs.
    std::string_view nextStateName(int layer = 0) const;
    std::string_view currentClipName(int layer = 0) const;
    /// Seconds; 0 when the current state has no clip.
    float currentClipLength(int layer = 0) const;
    /// 0 (no clip), 1, or 2 while a crossfade runs between two states with clips.
    int playingClipCount(int layer = 0) const;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;      // normalised, unwrapped
        double previous = 0.0;  // `time` before the last advance
    };
    struct LayerPlayback {
        Playing current;
        Playing next;  // meaningful while fading
        bool fading = false;
        float fadeElapsed = 0.0f;   // seconds
        float fadeDuration = 0.0f;  // seconds, > 0 while fading
    };
    struct ParameterValue {
        bool b = false;  // bools and triggers
        int i = 0;
        float f = 0.0f;
    };
    struct Channel {
        std::string path;
        PropertyKind kind = PropertyKind::LocalPosition;
        std::string name;
        int handle = -1;
        glm::vec4 rest{0.0f};
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<int> curveChannels;  // per curve of the clip
        int rootPosition = -1;
        int rootRotation = -1;
    };

    bool validLayer(int layer, const char* operation) const;
    const AnimatorStateDefinition& stateDef(int layer, int state) const;
    int checkedParameter(std::string_view name, ParameterType type, const char* operation) const;
    bool checkedIndex(int index, ParameterType type, const char* operation) const;
    void resetParameters();
    void buildBindings(bool keepChannels);
    int findOrAddChannel(std::string_view path, PropertyKind kind, std::string_view name);
    void advance(int layer, Playing& p, float step);
    void collectEvents(int layer, const Playing& p);
    bool exitTimeReached(int layer, const Playing& p, float exitTime) const;
    bool conditionsHold(const StateTransition& t) const;
    void evaluateTransitions(int layer);
    void startTransition(int layer, int destination, float durationSeconds, float offset);
    RootMotionDelta stepMotion(int layer, const Playing& p) const;
    void sampleState(int layer, const Playing& p, std::vector<glm::vec4>& pose) const;
    void writePose();

    std::shared_ptr<const AnimatorController> controller_;
    AnimationTarget* target_ = nullptr;
    EventCallback eventCallback_;
    std::vector<ParameterValue> values_;
    std::vector<LayerPlayback> layers_;
    std::vector<Channel> channels_;
    std::vector<ClipBinding> clipBindings_;
    std::vector<std::vector<int>> stateBindings_;  // [layer][state] -> clipBindings_ index or -1
    // Scratch buffers sized to channels_ at bind time, reused every update.
    std::vector<glm::vec4> pose_, layerPose_, fadePose_;
    std::vector<FiredAnimationEvent> pendingEvents_;
    RootMotionDelta rootMotionDelta_;
    float speed_ = 1.0f;
    bool extractRootMotion_ = false;
    bool updating_ = false;
    mutable bool warnedLoopCap_ = false;
};

}  // namespace engine::anim
