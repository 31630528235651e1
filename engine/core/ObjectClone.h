#pragma once
// Deep copy of a live scene object: the object and its subtree, each with its name, tag, layer,
// activation, local pose and components in attachment order. Every component is a fresh
// instance of its registered type whose registered (designer) fields are cloned from the
// original's current values (FieldCloner.h); run-time state outside those fields is not copied,
// and the copy's components are created and started as for any new object. So a copy has its
// own ids, its own physics bodies (colliders and rigid bodies register anew) and its own
// navigation agents; references and hook calls that point into the original's subtree point to
// the copy's counterparts, while those pointing elsewhere are kept.
//
// The subtree is read in full before the copy is built, so the copy may be placed under the
// original (or anywhere inside it) without being copied into itself. Safe during a tick, like
// instantiation.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;
class Transform;

struct CloneSettings {
    /// The copy's parent; null places it at the root of the active scene.
    Transform* parent = nullptr;
    /// World pose of the copy; without one it takes the original's local pose under `parent`.
    const glm::vec3* position = nullptr;
    const glm::quat* rotation = nullptr;
    /// Objects of the original's subtree left out of the copy, with their subtrees.
    std::vector<const SceneObject*> leaveOut;
};

/// The placed copy, or nullptr (logged) when the original is being destroyed. A component of
/// an unregistered type cannot be rebuilt: the copy goes without it and a warning names it.
SceneObject* cloneObject(SceneObject& original, const CloneSettings& settings = {});

}  // namespace engine
