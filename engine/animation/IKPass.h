#pragma once
// The goals of one animator's inverse-kinematics pass and their solve on the humanoid bones of
// its rig: the body (hips) pose, a look-at for the head, and a two-bone goal with a hint for
// each hand and foot. Owned by the Animator, which runs it after the clips of each update.
//
// Invariants:
// - IK never accumulates: the local poses of the bones are saved before the solve and put
//   back before the next update's clips, so bones that no clip animates (the elbows of a rig
//   whose clips swing only the shoulders) return to their animated pose when a goal lets go.
// - Goals and weights are reset to 0 when a pass begins; what a receiver does not set this
//   pass is not applied.
// - Bones are held by checked id: a bone destroyed later makes its chain skip the solve.
// - No allocation after bind.

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/HumanoidBone.h"
#include "engine/core/ObjectId.h"

namespace engine {
class Transform;
}

namespace engine::anim {

/// One entry of an animator's "humanoidBones": which object of its subtree plays a bone.
struct HumanoidBoneBinding {
    HumanoidBone bone = HumanoidBone::Hips;
    std::string path;  ///< from the animator's object, as in clip curves ("Body/ArmL")
};

struct IKGoalState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct IKHintState {
    glm::vec3 position{0.0f};
    float weight = 0.0f;
};

class IKPass {
public:
    IKPass();

    /// Resolves the bindings against `root`'s subtree; each path that finds nothing is logged
    /// (naming `owner`, the animator's object path) and leaves its bone unmapped.
    void bind(Transform& root, const std::vector<HumanoidBoneBinding>& bindings, const std::string& owner);
    bool hasBones() const { return boundCount_ > 0; }
    /// The object playing `bone`, or null when unmapped or destroyed.
    Transform* bone(HumanoidBone bone) const;

    /// Puts the bones back where the clips left them before the last solve.
    void restore();
    /// Starts a pass: saves the bones' poses and clears every goal.
    void begin();
    /// Applies the goals: body, then look-at, then feet, then hands.
    void solve();

    IKGoalState& goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g)]; }
    const IKGoalState& goal(AvatarIKGoal g) const { return goals_[static_cast<size_t>(g)]; }
    IKHintState& hint(AvatarIKHint h) { return hints_[static_cast<size_t>(h)]; }
    const IKHintState& hint(AvatarIKHint h) const { return hints_[static_cast<size_t>(h)]; }

    void setLookAt(const glm::vec3& position) { lookAtPosition_ = position; }
    void setLookAtWeight(float weight) { lookAtWeight_ = weight; }
    const glm::vec3& lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeight_; }

    /// World pose of the hips for this pass (each part applies only when set during the pass).
    void setBodyPosition(const glm::vec3& position);
    void setBodyRotation(const glm::quat& rotation);
    /// The hips' world pose: the one set this pass, else the bone's current one.
    glm::vec3 bodyPosition() const;
    glm::quat bodyRotation() const;

private:
    struct Saved {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void solveLimb(AvatarIKGoal goal);
    void solveBody();
    void solveLookAt();

    std::array<ObjectId, kHumanoidBoneCount> bones_{};
    std::array<Saved, kHumanoidBoneCount> saved_{};
    std::array<IKGoalState, kAvatarIKGoalCount> goals_{};
    std::array<IKHintState, kAvatarIKHintCount> hints_{};
    glm::vec3 lookAtPosition_{0.0f};
    float lookAtWeight_ = 0.0f;
    glm::vec3 bodyPosition_{0.0f};
    glm::quat bodyRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool bodyPositionSet_ = false;
    bool bodyRotationSet_ = false;
    int boundCount_ = 0;
    bool savedValid_ = false;
};

}  // namespace engine::anim
