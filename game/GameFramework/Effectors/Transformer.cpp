/*
 * Changes how a target looks in one of two ways, chosen by morphObjects. A morph blends vertex
 * positions from startMesh to endMesh frame by frame, uploading a new mesh each time, and can
 * change material and colour too. A swap hides or destroys the target's children and shows a
 * change object or a fresh copy of a template. OnModifyProperty validates and copies the settings,
 * then starts a routine that, with a countdown, waits and goes back.
 */
#include "GameFramework/Effectors/Transformer.h"

#include <algorithm>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "GameFramework/Effectors/SetAndRevertRoutine.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

using engine::render::MeshData;
using engine::render::MeshRenderer;

// A copy taken when the use starts; the shared pointers keep both meshes alive until the routine
// ends.
struct MorphSettings {
    std::shared_ptr<const MeshData> startMesh, endMesh;
    float morphTime;  // seconds, > 0
    bool changeMaterial;
    engine::render::MaterialInstance endMaterial;
    bool changeColor;
    glm::vec4 endColor;
};

/// Uploads `mesh` for `renderer`, freeing the mesh this morph uploaded before (never the
/// renderer's original one).
void Show(MeshRenderer& renderer, const MeshData& mesh, engine::render::MeshHandle& uploaded) {
    auto* rendering = renderer.world().system<engine::render::RenderSystem>();
    if (!rendering) return;
    engine::render::Renderer& gpu = rendering->renderer();
    const engine::render::MeshHandle fresh = gpu.createMesh(mesh);
    // The renderer moves to the new mesh before the old one is destroyed, so it never refers to a
    // freed handle.
    renderer.setMesh(fresh);
    // The first call of a morph passes a default-constructed handle, with nothing to free yet.
    if (gpu.isValid(uploaded)) gpu.destroyMesh(uploaded);
    uploaded = fresh;
}

/// One morph pass from `from` to `to` over `seconds`, colours alongside.
engine::Routine Morph(engine::Ref<MeshRenderer> renderer, std::shared_ptr<const MeshData> from, std::shared_ptr<const MeshData> to,
                      float seconds, bool changeColor, glm::vec4 fromColour, glm::vec4 toColour,
                      std::shared_ptr<engine::render::MeshHandle> uploaded) {
    // Only positions and normals change below; everything else stays as in `from`, so vertex i
    // must mean the same point in both meshes.
    MeshData scratch = *from;  // one buffer for the whole pass
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        co_await engine::wait::nextFrame();
        // Fetched again after every wait, since the renderer may be destroyed between frames.
        MeshRenderer* r = renderer.get();
        if (!r) co_return;
        elapsed += r->world().time().deltaTime;
        // The last frame usually overshoots: 1.02 s of a 1 s pass is clamped to 1, so the pass
        // ends exactly on `to`.
        const float f = std::clamp(elapsed / seconds, 0.0f, 1.0f);
        for (size_t i = 0; i < scratch.positions.size(); ++i) scratch.positions[i] = glm::mix(from->positions[i], to->positions[i], f);
        scratch.recalculateNormals();
        Show(*r, scratch, *uploaded);
        if (changeColor) r->setColor(glm::mix(fromColour, toColour, f));
    }
}

engine::Routine RunMorph(EffectorLink link, engine::Ref<MeshRenderer> renderer, MorphSettings s, bool hasCountdown, float countdown) {
    link.Invoke(&BaseEffectorProperty::onEffectorModificationStart);
    // Material and colour are saved before the first change, for the way back.
    const engine::render::MaterialInstance startMaterial = renderer->material;
    const glm::vec4 startColour = renderer->material.baseColor;
    // Shared by both passes and the Show calls between them, so each upload frees the one before
    // it.
    auto uploaded = std::make_shared<engine::render::MeshHandle>();
    co_await Morph(renderer, s.startMesh, s.endMesh, s.morphTime, s.changeColor, startColour, s.endColor, uploaded);
    MeshRenderer* r = renderer.get();
    if (!r) co_return;
    // Replaces the blended buffer with the real end mesh, including its own normals in place of
    // the recalculated ones.
    Show(*r, *s.endMesh, *uploaded);
    // The material goes first and the colour after it, so that endColor lands on the new material.
    // The way back keeps the same order.
    if (s.changeMaterial) r->swapMaterial(s.endMaterial);
    if (s.changeColor) r->setColor(s.endColor);
    link.Invoke(&BaseEffectorProperty::onEffectorModificationEnd);
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    // The renderer may have gone during the countdown; then nothing is left to morph back.
    if (!renderer) co_return;
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownStart);
    Show(*renderer, *s.endMesh, *uploaded);
    co_await Morph(renderer, s.endMesh, s.startMesh, s.morphTime, s.changeColor, s.endColor, startColour, uploaded);
    r = renderer.get();
    if (!r) co_return;
    Show(*r, *s.startMesh, *uploaded);
    if (s.changeMaterial) r->swapMaterial(startMaterial);
    if (s.changeColor) r->setColor(startColour);
}

// When `instantiate` is set the template is used and changeObject is ignored. `remove` wins over
// `deactivate`.
struct SwapSettings {
    engine::Ref<engine::SceneObject> changeObject;
    std::shared_ptr<const engine::Template> changeTemplate;
    bool instantiate, remove, deactivate;
};

engine::Routine RunSwap(EffectorLink link, engine::Ref<engine::SceneObject> target, SwapSettings s, bool hasCountdown, float countdown) {
    link.Invoke(&BaseEffectorProperty::onEffectorModificationStart);
    engine::World& world = target->world();
    std::vector<engine::Ref<engine::SceneObject>> hidden;
    for (engine::Transform* child : target->transform().children()) {
        engine::SceneObject& c = child->sceneObject();
        // Destroyed children are not recorded, so the countdown brings back only hidden ones.
        // Children already inactive are left out too, or the revert would switch them on.
        if (s.remove) world.destroy(&c);
        else if (s.deactivate && c.activeSelf()) hidden.emplace_back(c);
    }
    for (const auto& c : hidden) c->setActive(false);
    engine::Ref<engine::SceneObject> copy;
    // Runs after the children are dealt with, because the copy becomes a child of the target and
    // would otherwise be hidden or destroyed with them.
    if (s.instantiate) {
        if (s.changeTemplate) copy = world.instantiate(*s.changeTemplate, &target->transform());
    } else if (engine::SceneObject* change = s.changeObject.get()) {
        change->setActive(true);
    }
    link.Invoke(&BaseEffectorProperty::onEffectorModificationEnd);
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownStart);
    // A hidden child may have been destroyed during the wait, so each reference is checked.
    for (const auto& c : hidden)
        if (c) c->setActive(true);
    if (s.instantiate) {
        if (engine::SceneObject* c = copy.get()) world.destroy(c);
    } else if (engine::SceneObject* change = s.changeObject.get()) {
        change->setActive(false);
    }
    link.Invoke(&BaseEffectorProperty::onEffectorCooldownEnd);
}

}  // namespace

void Transformer::OnModifyProperty() {
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    const std::string& owner = sceneObject().name();
    if (morphObjects) {
        auto* renderer = target->getComponent<MeshRenderer>();
        if (!renderer || !startMesh || !endMesh) {
            engine::log::error("Transformer on " + owner + ": morphing needs a MeshRenderer on the target, startMesh and endMesh");
            return;
        }
        // Morph indexes both position arrays with one counter, so unequal lengths would read past
        // the shorter one.
        if (startMesh->positions.size() != endMesh->positions.size()) {
            engine::log::error("Transformer on " + owner + ": startMesh and endMesh differ in vertex count; nothing morphed");
            return;
        }
        // A morphTime of 0 or less becomes 0.001 s, which keeps the duration positive and still
        // gives one blended frame.
        MorphSettings s{startMesh, endMesh, std::max(morphTime, 1e-3f), changeMaterial, endMaterial, changeColor, endColor};
        GameManager::StartPersistentRoutine(
            RunMorph(LinkOf(*this), engine::Ref<MeshRenderer>(renderer), std::move(s), hasEffectCountdown, effectCountdown));
        return;
    }
    // Checked before the routine starts, so the children are not hidden with no copy to take their
    // place.
    if (instantiateChangeObject && !changeObjectTemplate) {
        engine::log::error("Transformer on " + owner + ": instantiateChangeObject needs changeObjectTemplate; nothing changed");
        return;
    }
    SwapSettings s{changeObject, changeObjectTemplate, instantiateChangeObject, removeOtherChildObjects, setOtherChildObjectsInactive};
    GameManager::StartPersistentRoutine(RunSwap(LinkOf(*this), engine::Ref<engine::SceneObject>(target), std::move(s), hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
