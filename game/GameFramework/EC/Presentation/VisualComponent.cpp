/*
 * Walks the list of visual objects and sets or flips either their active state or their renderer's
 * enabled state. The two modes act on separate switches, so an object hidden by one is not brought
 * back by the other. Destroyed objects stay in the list and are skipped.
 */
#include "GameFramework/EC/Presentation/VisualComponent.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Core/Entity.h"

namespace GameFramework::EC {

namespace {
engine::Component* RendererOf(engine::SceneObject& o) {
    // The mesh renderer takes precedence: on an object with both kinds, the line renderer is left
    // alone.
    if (auto* mesh = o.getComponent<engine::render::MeshRenderer>()) return mesh;
    return o.getComponent<engine::render::LineRenderer>();
}
}  // namespace

void VisualComponent::SetVisibility(bool visibility, HideMode hideMode) {
    for (const auto& ref : visualGOs) {
        engine::SceneObject* o = ref.get();
        if (!o) continue;  // destroyed since it was added
        if (hideMode == HideMode::GameObjects)
            o->setActive(visibility);
        else if (engine::Component* renderer = RendererOf(*o))
            renderer->setEnabled(visibility);
    }
}

void VisualComponent::ToggleVisibility(HideMode hideMode) {
    // Each object flips from its own state, so a shown and a hidden one swap. One listed twice
    // flips twice and ends as it began.
    for (const auto& ref : visualGOs) {
        engine::SceneObject* o = ref.get();
        if (!o) continue;
        if (hideMode == HideMode::GameObjects)
            o->setActive(!o->activeSelf());
        else if (engine::Component* renderer = RendererOf(*o))
            renderer->setEnabled(!renderer->enabled());
    }
}

void VisualComponent::AddVisualGO(engine::SceneObject* objectToAdd) {
    if (!objectToAdd) {
        const Entity* e = GetEntity();
        engine::log::error("Cannot add invalid visualGO. In entity " + (e ? e->sceneObject().name() : sceneObject().name()));
        return;
    }
    visualGOs.emplace_back(objectToAdd);
}

}  // namespace GameFramework::EC
