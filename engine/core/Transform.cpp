/*
 * Keeps each object's local pose and derives its world pose through the chain of parents. Setters
 * for world values convert them into the parent's space and store the local result, then mark the
 * cached matrices below as stale. localToWorldMatrix rebuilds them when asked, and the point
 * conversions build on it. Hierarchy edits on roots, and every change of parent through setParent,
 * go through the World, which keeps the root order.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
    // Applied in Z, X, Y order (roll, then pitch, then yaw), the usual order for a Y-up world.
    const glm::vec3 r = glm::radians(degrees);
    // In a quaternion product the rightmost factor acts first, so roll comes before pitch and yaw.
    // eulerDegreesFromQuat depends on this exact order, so the two must change together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {

float wrapDegrees(float d) {
    // fmod keeps the sign of its input, so negative angles get a full turn added: -90 becomes 270,
    // and 450 becomes 90.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& q) {
    // Inverse of quatFromEulerDegrees (Y * X * Z).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    // Rounding can push the sine of the pitch slightly past 1, where asin would return NaN.
    const float x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    float y, z;
    // Near a pitch of 90 degrees the cosine of the pitch vanishes from the terms used for yaw and
    // roll, leaving both atan2 calls with almost nothing to measure.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        // At that pitch yaw and roll turn about the same axis, so one angle holds both. Euler
        // input (90, 30, 10) reads back as (90, 20, 0): the same rotation, but different numbers.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}
}  // namespace

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = quatFromEulerDegrees(degrees);
    markWorldStale();
}

glm::mat4 Transform::localMatrix() const {
    // T·R·S written out: the rotation's columns scaled, the position as the last column. The
    // same values as multiplying the three matrices, at a fraction of the cost (it runs for
    // every level of every world matrix that renderers, UI and physics ask for).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    return glm::mat4(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                     glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldStale_) {
        // The recursion refreshes stale ancestors before this object, which keeps the rule that a
        // fresh matrix never sits below a stale one. markSubtreeStale relies on that rule when it
        // skips stale children.
        world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        worldStale_ = false;
    }
    return world_;
}

void Transform::markSubtreeStale() {
    worldStale_ = true;
    for (Transform* c : children_)
        if (!c->worldStale_) c->markSubtreeStale();
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

// Composed from the quaternions rather than taken out of the world matrix, so scale does not enter
// into it.
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies the scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// hierarchy it is an approximation.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const glm::vec3& world) {
    // The parent's whole matrix is undone, scale included: under an unrotated parent at x = 10
    // with scale 2, world x = 14 is stored as local x = 2.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    markWorldStale();
}

void Transform::setRotation(const glm::quat& world) {
    // Removes the parent's rotation from the left: with the parent at 90 degrees of yaw, a
    // requested world yaw of 120 is stored as 30. Normalizing stops rounding errors from building
    // up over repeated calls.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    markWorldStale();
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    setPosition(p);
    setRotation(r);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right makes the turn happen about the object's own axes; on the left it
    // would be about the parent's.
    localRotation_ = glm::normalize(localRotation_ * quatFromEulerDegrees(localEulerDegrees));
    markWorldStale();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // This is a squared length, so targets closer than a millionth of a metre leave the rotation
    // unchanged. Normalizing a zero vector would give NaN.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 upHint = worldUp;
    // An up hint parallel to the view direction gives no sideways axis, so looking straight up or
    // down with the default hint uses +Z instead.
    if (std::abs(glm::dot(dir, glm::normalize(upHint))) > 0.9999f) upHint = {0, 0, 1};
    // quatLookAtLH looks down +Z, the forward of this engine.
    setRotation(glm::quatLookAtLH(dir, upHint));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // Each path part takes the first child of that name in sibling order and does not go back
        // to try a later namesake. For "Arm/Hand", if the first "Arm" has no "Hand", the result is
        // null.
        for (Transform* c : current->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves the starting object and yields null, not the object itself.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::findRecursive(std::string_view name) const {
    // All direct children are compared before any subtree is entered, so a direct child wins over
    // a deeper object of the same name.
    for (Transform* c : children_)
        if (c->owner_.name() == name) return c;
    for (Transform* c : children_)
        if (Transform* found = c->findRecursive(name)) return found;
    return nullptr;
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto& siblings = parent_->children_;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    return owner_.world().rootSiblingIndex(owner_);
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        owner_.world().setRootSiblingIndex(owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index counts positions among the remaining siblings. With
    // three children the highest position is 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Any index beyond the end is clamped to the last place for a child; for a root, the world
// receives this large number as it is.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The local pose stays as it was, so from here on it is read as the world pose.
    parent_ = nullptr;
    markWorldStale();
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A parent inside the object's own subtree would close a loop, and the walks that follow
    // parent_ until null would never end. A null parent passes this test and makes the object a
    // root.
    if (newParent == this || (newParent && newParent->isChildOf(*this))) {
        log::error("Cannot parent " + owner_.name() + " under its own child " + newParent->owner_.name() + ".");
        return;
    }
    owner_.world().reparent(owner_, newParent, keepWorldPose);
}

}  // namespace engine
