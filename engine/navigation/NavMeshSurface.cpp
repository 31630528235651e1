/*
 * Turns the scene's colliders into a navigation mesh and hands it to the NavigationSystem.
 * Enabling a surface only registers it; the bake comes later, from onStart or from the system's
 * ensureBaked, whichever runs first, and baked_ keeps the other from repeating it. Each bake
 * starts with a fresh builder, so nothing carries over from the last one.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// The nearest source that covers `object`: on it, or on an ancestor with includeChildren.
const NavMeshSource* sourceFor(SceneObject& object) {
    // A disabled source, or one on an ancestor without includeChildren, does not end the search;
    // the climb goes on to the next parent.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        const NavMeshSource* s = t->sceneObject().getComponent<NavMeshSource>();
        if (s && s->isActiveAndEnabled() && (t == &object.transform() || s->includeChildren)) return s;
    }
    return nullptr;
}

}  // namespace

bool NavMeshSurface::bake() {
    std::vector<Collider*> colliders;
    if (collectChildrenOnly) {
        sceneObject().getComponentsInChildren(colliders);
    } else {
        colliders = world().findObjectsOfType<Collider>();
    }

    NavMeshBuilder builder(settings);
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || c->isTrigger || !layers.contains(c->sceneObject().layer())) continue;
        const NavMeshSource* source = sourceFor(c->sceneObject());
        // Without a source, a collider takes part only as a static obstacle, so a Rigidbody on it
        // or on a parent excludes it.
        if (!source && (!unmarkedStaticAreObstacles || c->sceneObject().getComponentInParent<Rigidbody>())) continue;
        vertices.clear();
        indices.clear();
        c->appendWorldTriangles(vertices, indices);
        if (!source || source->navObstacle)
            builder.addObstacle(vertices, indices);
        else
            builder.addMesh(vertices, indices, source->navArea, true);
    }
    NavMesh mesh = builder.build();
    const bool ok = !mesh.empty();
    if (!ok) log::error("NavMeshSurface on " + sceneObject().name() + ": the bake gave no navigation mesh");
    // Set after a failure too, so a scene with nothing walkable is not baked again every frame.
    baked_ = true;
    if (system_) system_->setMesh(*this, std::move(mesh));
    return ok;
}

void NavMeshSurface::onEnable() {
    system_ = &world().getOrAddSystem<NavigationSystem>();
    system_->addSurface(*this);
}

void NavMeshSurface::onDisable() {
    if (system_) system_->removeSurface(*this);
    system_ = nullptr;
}

void NavMeshSurface::onStart() {
    if (!baked_) bake();
}

}  // namespace engine
