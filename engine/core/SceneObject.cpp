/*
 * Implements scene objects and the component calls that go through their owner. Activation,
 * enabling and attachment are passed on to the World, while names, layers and the component list
 * are kept here. A component finds its transform, world and routines through owner_, so those
 * calls need it attached first.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
    std::string result;
    // Walks from this object up to the root, putting each name in front: "/Hand", then
    // "/Arm/Hand", then "/Body/Arm/Hand".
    for (const Transform* t = &transform_; t; t = t->parent()) result.insert(0, "/" + t->sceneObject().name());
    return result;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("Layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31; kept " + std::to_string(layer_) + ".");
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) { world_.setObjectActive(*this, active); }

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before the world is told, because the component reaches its world and
    // transform through it.
    raw->owner_ = this;
    contactHooks_ |= raw->overriddenHooks() & ContactAll;
    components_.push_back(std::move(component));
    world_.onComponentAttached(*raw);
    return raw;
}

bool SceneObject::keptAcrossLoads() const { return scene_ == &world_.persistentScene(); }

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) { owner_->world().setComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !isDestroyRequested(); }

RoutineHandle Component::startRoutine(Routine routine) {
    // Tests the object's activity, not the component's enabled flag. The routine is filed under
    // the component's id, which stopAllRoutines uses to find it.
    if (!owner_->activeInHierarchy()) {
        log::warning("Routine couldn't be started on " + owner_->name() + " because the object is inactive.");
        return {};
    }
    return world().routines().start(std::move(routine), id());
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAllOwnedBy(id()); }

}  // namespace engine
