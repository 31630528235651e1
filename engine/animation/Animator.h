#pragma once
// The animator component: plays an animator controller on its scene object and the object's
// subtree. Curves name child objects by path from this object ("Body/ArmL"; "" is the object
// itself) and write their local position, rotation and scale; material floats and blend shapes
// go to an AnimatedPropertyReceiver on the named object. Clip events call the method of that
// name (registered with the TypeRegistry) on every component of this object that has it,
// enabled or not, in attachment order, with the event's argument; an event no component
// handles is dropped, with one information line per event name per world.
//
// The controller named in data is looked up in the world's AnimationSystem library when the
// object is first active (its creation); a name the library lacks is logged as an error and
// leaves the animator inert until setController is given one it has.
//
// Inverse kinematics: with "humanoidBones" mapping the rig's bones (bound at creation and on
// rebind()) and "ikPass" on, every update ends with an IK pass: the IKPassReceiver components
// of this object set goals (hands and feet to positions and rotations, elbow and knee hints,
// a look-at for the head, the hips' pose) and the two-bone solves pull the limbs there. The
// pass never accumulates; see IKPass.
//
// The AnimationSystem of the world advances every enabled animator on an active object once a
// frame, after the components' onFrame, by the scaled frame time (or the unscaled one with
// `unscaledTime`). Inactive or disabled animators hold their pose and playback time.
//
// Binding: paths are resolved when a controller is given and on rebind(), not per frame; an
// object added or renamed later is found only after rebind(). The rest pose (what properties
// return to when no clip animates them) is read from the objects at that moment, so bind a rig
// that stands at rest. A bound child destroyed later is skipped (handles are checked ids).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationTarget.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/HumanoidBone.h"
#include "engine/animation/IKPass.h"
#include "engine/core/Component.h"
#include "engine/core/HookArgument.h"
#include "engine/core/ObjectId.h"

namespace engine {
class TypeRegistry;
void registerAnimationTypes(TypeRegistry& registry);
}  // namespace engine

namespace engine::anim {

class AnimatedPropertyReceiver;
class AnimationSystem;

class Animator final : public Component, private AnimationTarget {
public:
    Animator();
    ~Animator() override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // ---- controller

    /// Gives the animator the library's controller (or override controller) of that name,
    /// keeping the values of bool, int and float parameters that both controllers have (a
    /// hat's override going on or off). An unknown name logs an error naming this object and
    /// the controller, and changes nothing; returns false then.
    bool setController(std::string_view controllerName);
    /// The same with a controller built in code; null leaves the animator inert.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return runtime_.controller(); }
    /// The name given in data ("controller" field) or to setController.
    const std::string& controllerName() const { return controllerName_; }

    /// Resolves every animated property again against the current subtree and reads the rest
    /// pose from it (after children were added, renamed or re-parented).
    void rebind();
    /// Distinct animated properties of the controller, and how many found nothing to animate.
    int channelCount() const { return runtime_.channelCount(); }
    int unboundChannelCount() const { return runtime_.unboundChannelCount(); }

    // ---- parameters (unknown names and wrong types log a warning and are ignored)

    bool setBool(std::string_view name, bool value) { return runtime_.setBool(name, value); }
    bool setInteger(std::string_view name, int value) { return runtime_.setInteger(name, value); }
    bool setFloat(std::string_view name, float value) { return runtime_.setFloat(name, value); }
    bool setTrigger(std::string_view name) { return runtime_.setTrigger(name); }
    bool resetTrigger(std::string_view name) { return runtime_.resetTrigger(name); }
    bool getBool(std::string_view name) const { return runtime_.getBool(name); }
    int getInteger(std::string_view name) const { return runtime_.getInteger(name); }
    float getFloat(std::string_view name) const { return runtime_.getFloat(name); }
    bool isTriggerSet(std::string_view name) const { return runtime_.isTriggerSet(name); }
    std::span<const ParameterDefinition> parameters() const { return runtime_.parameters(); }
    /// Names of the parameters of one type, in declaration order (appended to `out`).
    void parameterNames(ParameterType type, std::vector<std::string_view>& out) const {
        runtime_.parameterNames(type, out);
    }

    // ---- playback

    /// Jumps to a state at once; `layer` -1 picks the first layer that has it. normalisedTime
    /// 0 = start, 1 = end.
    bool play(std::string_view stateName, int layer = 0, float normalisedTime = 0.0f) {
        return runtime_.play(stateName, layer, normalisedTime);
    }
    bool crossFade(std::string_view stateName, float durationSeconds, int layer = 0, float normalisedTime = 0.0f) {
        return runtime_.crossFade(stateName, durationSeconds, layer, normalisedTime);
    }
    /// Playback speed factor, 1 = as authored; 0 freezes the animation.
    void setSpeed(float speed) { speed_ = speed; }
    float speed() const { return speed_; }
    /// On: the clips' root motion moves this object (or goes to its RootMotionReceiver) instead
    /// of animating in place.
    void setApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    bool applyRootMotion() const { return applyRootMotion_; }
    /// On: advances by real time, so a paused game (time scale 0) still animates (menus).
    void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
    bool unscaledTime() const { return unscaledTime_; }

    // ---- queries (layer 0 unless given)

    int layerCount() const { return runtime_.layerCount(); }
    std::string_view currentStateName(int layer = 0) const { return runtime_.currentStateName(layer); }
    /// Unwrapped: 2.25 is a quarter into the third loop.
    float currentStateNormalizedTime(int layer = 0) const { return runtime_.currentStateNormalizedTime(layer); }
    bool isInTransition(int layer = 0) const { return runtime_.isInTransition(layer); }
    std::string_view nextStateName(int layer = 0) const { return runtime_.nextStateName(layer); }
    std::string_view currentClipName(int layer = 0) const { return runtime_.currentClipName(layer); }
    /// Seconds; 0 when the current state has no clip.
    float currentClipLength(int layer = 0) const { return runtime_.currentClipLength(layer); }
    int playingClipCount(int layer = 0) const { return runtime_.playingClipCount(layer); }
    /// Root motion of the last update, in this object's frame at the start of that update.
    const RootMotionDelta& rootMotionDelta() const { return runtime_.rootMotionDelta(); }

    // ---- inverse kinematics (humanoid rigs; weights 0..1)

    /// Maps the humanoid bones (replacing the data's map) and binds them at once.
    void setHumanoidBones(std::vector<HumanoidBoneBinding> bones);
    const std::vector<HumanoidBoneBinding>& humanoidBones() const { return humanoidBones_; }
    /// The object playing `bone`; null when the rig does not map it.
    Transform* boneTransform(HumanoidBone bone) const { return ik_.bone(bone); }
    void setIKPass(bool on) { ikPass_ = on; }
    bool ikPass() const { return ikPass_; }

    /// Goals, valid during the pass (IKPassReceiver::onAnimatorIK); positions in world metres,
    /// rotations in world space. They read 0 again when the next pass begins.
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position) { ik_.goal(goal).position = position; }
    void setIKRotation(AvatarIKGoal goal, const glm::quat& rotation) { ik_.goal(goal).rotation = rotation; }
    void setIKPositionWeight(AvatarIKGoal goal, float weight) { ik_.goal(goal).positionWeight = weight; }
    void setIKRotationWeight(AvatarIKGoal goal, float weight) { ik_.goal(goal).rotationWeight = weight; }
    const glm::vec3& getIKPosition(AvatarIKGoal goal) const { return ik_.goal(goal).position; }
    const glm::quat& getIKRotation(AvatarIKGoal goal) const { return ik_.goal(goal).rotation; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return ik_.goal(goal).positionWeight; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return ik_.goal(goal).rotationWeight; }
    void setIKHintPosition(AvatarIKHint hint, const glm::vec3& position) { ik_.hint(hint).position = position; }
    void setIKHintPositionWeight(AvatarIKHint hint, float weight) { ik_.hint(hint).weight = weight; }
    const glm::vec3& getIKHintPosition(AvatarIKHint hint) const { return ik_.hint(hint).position; }
    float getIKHintPositionWeight(AvatarIKHint hint) const { return ik_.hint(hint).weight; }
    void setLookAtPosition(const glm::vec3& position) { ik_.setLookAt(position); }
    void setLookAtWeight(float weight) { ik_.setLookAtWeight(weight); }
    float lookAtWeight() const { return ik_.lookAtWeight(); }
    void setBodyPosition(const glm::vec3& position) { ik_.setBodyPosition(position); }
    void setBodyRotation(const glm::quat& rotation) { ik_.setBodyRotation(rotation); }
    glm::vec3 bodyPosition() const { return ik_.bodyPosition(); }
    glm::quat bodyRotation() const { return ik_.bodyRotation(); }

    /// The runtime behind this component (for ParameterSnapshot and tools).
    AnimatorRuntime& runtime() { return runtime_; }
    const AnimatorRuntime& runtime() const { return runtime_; }

private:
    friend class AnimationSystem;
    friend void engine::registerAnimationTypes(TypeRegistry& registry);

    /// One resolved property. Objects are held by id so a destroyed child reads as gone.
    struct Binding {
        ObjectId object;
        PropertyKind kind = PropertyKind::LocalPosition;
        std::string name;  // material float or blend-shape name
        ObjectId receiverId;  // the component behind `receiver`
        AnimatedPropertyReceiver* receiver = nullptr;  // valid while receiverId resolves
    };

    // AnimationTarget
    int resolve(std::string_view path, PropertyKind kind, std::string_view name) override;
    void apply(int handle, const AnimatedValue& value) override;
    bool read(int handle, AnimatedValue& out) override;

    /// Advances by `dt` seconds; the system calls it once a frame.
    void step(float dt);
    void deliverEvent(const FiredAnimationEvent& fired);
    void moveByRootMotion(float dt);
    void runIKPass();
    AnimationSystem& system();
    SceneObject* boundObject(const Binding& b) const;
    AnimatedPropertyReceiver* boundReceiver(const Binding& b) const;

    AnimatorRuntime runtime_;
    IKPass ik_;
    std::vector<Binding> bindings_;
    HookArgument eventArgument_;  // reused so string arguments keep their storage
    AnimationSystem* system_ = nullptr;  // the world's; it outlives every component
    int systemSlot_ = -1;  // index in the system's update list while registered

    // Data fields.
    std::string controllerName_;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    bool unscaledTime_ = false;
    std::vector<HumanoidBoneBinding> humanoidBones_;
    bool ikPass_ = false;
};

}  // namespace engine::anim
