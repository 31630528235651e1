#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// Angles are degrees at this API's Euler boundary and quaternions everywhere else; lengths in metres.
// The world matrix is cached: a change of the local pose or of the parent marks the object and
// its whole subtree stale (a stale object's descendants are all stale, so marking stops at the
// first one already stale), and the next query walks up only as far as the stale part reaches.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// The rotation of Euler angles in degrees, as transforms apply them: Z, then X, then Y.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markWorldStale();
    }
    void setLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        markWorldStale();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markWorldStale();
    }
    glm::vec3 localEulerAngles() const;            // degrees
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;                 // degrees
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const;  // +Z of the object in world space
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    glm::mat4 localMatrix() const;
    /// Cached; a reference stays valid until the pose of this object or an ancestor changes.
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    /// Rotates about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& localEulerDegrees);
    /// Turns +Z towards `target`, keeping `worldUp` as close to up as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents; with `keepWorldPose` the world pose is kept, else the local pose.
    /// Refuses (and logs) a parent inside this object's own subtree.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index` in sibling order, or nullptr when out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A direct child by exact name, or a path of names separated by '/'.
    Transform* find(std::string_view nameOrPath) const;
    /// Depth-first search of the whole subtree (children before grandchildren of later children).
    Transform* findRecursive(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class World;
    friend class SceneObject;
    void detachFromParent();
    /// Marks this object's world matrix and its subtree's stale.
    void markWorldStale() {
        if (!worldStale_) markSubtreeStale();
    }
    void markSubtreeStale();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldStale_ = true;
};

}  // namespace engine
