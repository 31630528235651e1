/*
 * Maps humanoid bones to scene objects and, once per pass, turns the goals set on it into new
 * transforms for those bones. bind fills the id table, begin saves the local poses and clears the
 * goals, callers then set goals and hints, and solve hands each limb to the two-bone math and
 * writes the result back. restore must run before the clips write the next pose, and begin after
 * them; otherwise begin would save an already solved pose for bones that no clip drives. The bones
 * are looked up again through bone() at each step, so no object pointer is kept between calls.
 */
#include "engine/animation/IKPass.h"

#include "engine/animation/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {

namespace {

// The hint that chooses the bend side of a goal's middle joint.
AvatarIKHint hintOf(AvatarIKGoal goal) {
    // A value outside the four cases falls through to the return after the switch, so every path
    // yields a hint that indexes hints_.
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return AvatarIKHint::LeftKnee;
        case AvatarIKGoal::RightFoot: return AvatarIKHint::RightKnee;
        case AvatarIKGoal::LeftHand: return AvatarIKHint::LeftElbow;
        case AvatarIKGoal::RightHand: return AvatarIKHint::RightElbow;
    }
    return AvatarIKHint::RightElbow;
}

}  // namespace

IKPass::IKPass() = default;

void IKPass::bind(Transform& root, const std::vector<HumanoidBoneBinding>& bindings, const std::string& owner) {
    // Has to come before the ids change: saved_ is indexed by bone, so a later restore would write
    // the old rig's poses onto the newly bound objects.
    restore();
    bones_.fill(ObjectId{});
    boundCount_ = 0;
    for (const HumanoidBoneBinding& b : bindings) {
        const int index = static_cast<int>(b.bone);
        if (index < 0 || index >= kHumanoidBoneCount) continue;
        // An empty path means the animator's own object, so it never goes through find.
        Transform* t = b.path.empty() ? &root : root.find(b.path);
        if (!t) {
            log::error("Animator on \"" + owner + "\": humanoid bone " + std::string(humanoidBoneName(b.bone)) +
                       " names \"" + b.path + "\", which is not in its subtree; the bone stays unmapped");
            continue;
        }
        // Counts a slot only the first time it is filled. Two bindings for Head leave boundCount_
        // at 1, and the later one that resolves takes the slot.
        if (bones_[static_cast<size_t>(index)].isNull()) ++boundCount_;
        bones_[static_cast<size_t>(index)] = t->sceneObject().id();
    }
}

Transform* IKPass::bone(HumanoidBone b) const {
    const int index = static_cast<int>(b);
    if (index < 0 || index >= kHumanoidBoneCount) return nullptr;
    // The downcast relies on bind, which stores only ids taken from scene objects.
    auto* object = static_cast<SceneObject*>(ObjectTable::instance().get(bones_[static_cast<size_t>(index)]));
    return object ? &object->transform() : nullptr;
}

void IKPass::restore() {
    if (!savedValid_) return;
    // Cleared so that a second restore without a begin in between does nothing, instead of
    // overwriting poses written since.
    savedValid_ = false;
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        if (Transform* t = bone(static_cast<HumanoidBone>(i))) {
            // The position is put back along with the rotation because solveBody moves the hips,
            // not just turns them.
            t->setLocalPosition(saved_[static_cast<size_t>(i)].localPosition);
            t->setLocalRotation(saved_[static_cast<size_t>(i)].localRotation);
        }
    }
}

void IKPass::begin() {
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
        if (Transform* t = bone(static_cast<HumanoidBone>(i))) {
            saved_[static_cast<size_t>(i)] = {t->localPosition(), t->localRotation()};
        }
    }
    // From here on restore has a pose to go back to, even if solve is never called.
    savedValid_ = true;
    goals_.fill(IKGoalState{});
    hints_.fill(IKHintState{});
    // Only the weight and the two flags below are reset. The old look-at and body values stay
    // stored, but solve does not apply them until a weight or setter enables them again.
    lookAtWeight_ = 0.0f;
    bodyPositionSet_ = false;
    bodyRotationSet_ = false;
}

void IKPass::setBodyPosition(const glm::vec3& position) {
    bodyPosition_ = position;
    bodyPositionSet_ = true;
}

void IKPass::setBodyRotation(const glm::quat& rotation) {
    bodyRotation_ = rotation;
    bodyRotationSet_ = true;
}

// Before a body position is set, this reads the live hips, so a receiver can take the animated
// position, add an offset and pass it to setBodyPosition. Without mapped hips it gives the origin.
glm::vec3 IKPass::bodyPosition() const {
    if (bodyPositionSet_) return bodyPosition_;
    const Transform* hips = bone(HumanoidBone::Hips);
    return hips ? hips->position() : glm::vec3(0.0f);
}

glm::quat IKPass::bodyRotation() const {
    if (bodyRotationSet_) return bodyRotation_;
    const Transform* hips = bone(HumanoidBone::Hips);
    return hips ? hips->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// The body goes first because moving the hips carries everything below them. Each later step reads
// the pose as it then stands, so feet and hands are solved from the shifted hips; moving the hips
// last would drag them off their goals.
void IKPass::solve() {
    solveBody();
    solveLookAt();
    solveLimb(AvatarIKGoal::LeftFoot);
    solveLimb(AvatarIKGoal::RightFoot);
    solveLimb(AvatarIKGoal::LeftHand);
    solveLimb(AvatarIKGoal::RightHand);
}

void IKPass::solveBody() {
    if (!bodyPositionSet_ && !bodyRotationSet_) return;
    Transform* hips = bone(HumanoidBone::Hips);
    if (!hips) return;
    // Position and rotation apply independently and at full strength, as the body has no weight.
    if (bodyPositionSet_) hips->setPosition(bodyPosition_);
    if (bodyRotationSet_) hips->setRotation(bodyRotation_);
}

void IKPass::solveLookAt() {
    if (lookAtWeight_ <= 0.0f) return;
    Transform* head = bone(HumanoidBone::Head);
    if (!head) return;
    // Uses the head's pose after solveBody, so the turn starts from where the body goal has put
    // it.
    head->setRotation(lookAtRotation(head->position(), head->rotation(), lookAtPosition_, lookAtWeight_));
}

namespace {

// The chain's world pose. A chain whose joints are parent and child (every rig here) is
// composed from one walk up from the upper joint's parent; Transform's own world queries walk
// the whole hierarchy once per call, which cost more than the solve itself.
TwoBonePose worldPose(const Transform& upper, const Transform& lower, const Transform& end, bool direct) {
    if (!direct)
        return {upper.position(), lower.position(), end.position(), upper.rotation(), lower.rotation(), end.rotation()};
    const Transform* parent = upper.parent();
    const glm::mat4 parentMatrix = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
    // Rotations are multiplied separately instead of being extracted from the matrices, which may
    // also contain scale.
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::mat4 upperMatrix = parentMatrix * upper.localMatrix();
    const glm::mat4 lowerMatrix = upperMatrix * lower.localMatrix();
    const glm::mat4 endMatrix = lowerMatrix * end.localMatrix();
    TwoBonePose pose;
    pose.upperPosition = glm::vec3(upperMatrix[3]);
    pose.lowerPosition = glm::vec3(lowerMatrix[3]);
    pose.endPosition = glm::vec3(endMatrix[3]);
    pose.upperRotation = parentRotation * upper.localRotation();
    pose.lowerRotation = pose.upperRotation * lower.localRotation();
    pose.endRotation = pose.lowerRotation * end.localRotation();
    return pose;
}

}  // namespace

void IKPass::solveLimb(AvatarIKGoal which) {
    const IKGoalState& g = goal(which);
    // Weight 0 is a hard "leave alone": not even rounding may touch the animated pose.
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) return;
    const HumanoidChain chain = chainOf(which);
    Transform* upper = bone(chain.upper);
    Transform* lower = bone(chain.lower);
    Transform* end = bone(chain.end);
    // One missing joint skips the whole limb; the other limbs are still solved.
    if (!upper || !lower || !end) return;

    // False when another object sits between two joints. The short composition in worldPose and
    // the local writes below would then miss that object's transform.
    const bool direct = lower->parent() == upper && end->parent() == lower;
    const TwoBonePose pose = worldPose(*upper, *lower, *end, direct);
    const IKHintState& h = hint(hintOf(which));
    const TwoBoneGoal request{g.position, g.positionWeight, g.rotation, g.rotationWeight, h.position, h.weight};
    const TwoBoneResult solved = solveTwoBone(pose, request);
    if (direct) {
        // Local rotations from the world ones: the parent's world rotation is the animated one.
        const glm::quat parentRotation = pose.upperRotation * glm::inverse(upper->localRotation());
        upper->setLocalRotation(glm::inverse(parentRotation) * solved.upperRotation);
        // Divides by the solved upper rotation, not the animated one, since that is what the lower
        // bone now hangs from. The end does the same with the solved lower rotation.
        lower->setLocalRotation(glm::inverse(solved.upperRotation) * solved.lowerRotation);
        end->setLocalRotation(glm::inverse(solved.lowerRotation) * solved.endRotation);
        return;
    }
    // Parents before children: these are world rotations, and turning the upper bone afterwards
    // would carry the lower bone and the end away from theirs.
    upper->setRotation(solved.upperRotation);
    lower->setRotation(solved.lowerRotation);
    end->setRotation(solved.endRotation);
}

}  // namespace engine::anim
