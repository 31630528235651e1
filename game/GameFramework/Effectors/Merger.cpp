/*
 * Swaps the target's active children for one instance of a merged template and, with a countdown,
 * swaps them back. OnModifyProperty checks the target, the name list and the template before it
 * starts Run. The routine holds the hidden children and the copy itself, so restoring needs
 * nothing from the property.
 */
#include "GameFramework/Effectors/Merger.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

engine::Routine Run(engine::Ref<engine::SceneObject> target, std::shared_ptr<const engine::Template> merged, bool hasCountdown,
                    float countdown) {
    // Filled before the copy is parented under the same transform, so the copy is not in it.
    // Children already inactive are left out too, and the restore therefore does not switch them
    // on.
    std::vector<engine::Ref<engine::SceneObject>> hidden;
    engine::Transform& t = target->transform();
    hidden.reserve(static_cast<size_t>(t.childCount()));
    for (engine::Transform* child : t.children())
        if (child->sceneObject().activeInHierarchy()) hidden.emplace_back(child->sceneObject());
    for (const auto& child : hidden) child->setActive(false);
    engine::Ref<engine::SceneObject> copy = merged ? target->world().instantiate(*merged, &t) : nullptr;
    if (!hasCountdown) co_return;
    co_await engine::wait::seconds(countdown);
    // Children and the copy can be destroyed during the wait, so each reference is tested again.
    for (const auto& child : hidden)
        if (child) child->setActive(true);
    if (engine::SceneObject* c = copy.get()) c->world().destroy(c);
}

}  // namespace

void Merger::OnModifyProperty() {
    const engine::SceneObject* own = &sceneObject();
    engine::SceneObject* target = targetObject.get();
    if (!target) return;
    bool allowed = false;
    // Matches by name, not identity; an empty list allows nothing.
    for (const auto& entry : objectsAllowedToBeMerged)
        if (entry && entry->name() == own->name()) allowed = true;
    if (!allowed) return;
    if (!finalMergedObject) {
        engine::log::error("Merger on " + own->name() + ": no finalMergedObject set; nothing merged");
        return;
    }
    GameManager::StartPersistentRoutine(Run(engine::Ref<engine::SceneObject>(target), finalMergedObject, hasEffectCountdown, effectCountdown));
}

}  // namespace GameFramework::Effectors
