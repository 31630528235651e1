/*
 * Gathers the rigid bodies and colliders under its object at start, then switches them and the
 * animator together on request. onStart first puts the gathered parts into the animated state;
 * SetRagdollEnabled later walks the stored lists instead of searching again, so parts missing from
 * them keep their own settings.
 */
#include "GameFramework/Effectors/RagdollController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace GameFramework::Effectors {

namespace {
template <class T>
bool Listed(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
}
}  // namespace

void RagdollController::onStart() {
    rigidbodies.clear();
    colliders.clear();
    std::vector<engine::Rigidbody*> bodies;
    sceneObject().getComponentsInChildren(bodies, true);
    for (engine::Rigidbody* body : bodies) {
        // Tested before anything is written, so an ignored body keeps its interpolation and
        // kinematic settings.
        if (Listed(ignoreRigidbodies, body)) continue;
        body->interpolate = true;
        body->setKinematic(true);
        rigidbodies.emplace_back(body);
    }
    std::vector<engine::Collider*> found;
    sceneObject().getComponentsInChildren(found, true);
    for (engine::Collider* collider : found) {
        if (Listed(ignoreColliders, collider)) continue;
        collider->setEnabled(false);
        colliders.emplace_back(collider);
    }
    if (!animator) animator = sceneObject().getComponent<engine::anim::Animator>();
    // Must follow the gathering, as the switch acts on the filled lists. The hook comes last, so
    // its listeners see the final starting state.
    if (ragdollEnabledAtStart) SetRagdollEnabled(true);
    onInitComplete.invoke();
}

void RagdollController::SetRagdollEnabled(bool enabled) {
    ragdollEnabled = enabled;
    // Parts can be destroyed after they were gathered, so each reference is tested before use.
    for (const auto& body : rigidbodies)
        if (body) body->setKinematic(!enabled);
    for (const auto& collider : colliders)
        if (collider) collider->setEnabled(enabled);
    // The animator gets the inverse state, so animation and simulation do not both drive the body.
    if (engine::anim::Animator* a = animator.get()) a->setEnabled(!enabled);
}

}  // namespace GameFramework::Effectors
