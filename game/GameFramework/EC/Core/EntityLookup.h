/*
 * Fetches an entity component starting from a scene object, attaching a missing one on request.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Core/Entity.h"

namespace GameFramework::Utility {

/// The component T of the entity on `go`; with `add` a missing one is attached (uninitialised).
template <class T>
T* GetEntityComponent(engine::SceneObject* go, bool add = false) {
    // A null object is handled like one without an Entity: a warning and nullptr.
    EC::Entity* entity = go ? go->getComponent<EC::Entity>() : nullptr;
    if (!entity) {
        engine::log::warning("GetEntityComponent called on a gameobject without the Component Entity.");
        return nullptr;
    }
    // Find matches the exact type, so asking for a base class of an attached component finds
    // nothing.
    if (auto* found = dynamic_cast<T*>(entity->Find(std::type_index(typeid(T))))) return found;
    if (add) {
        // An abstract T cannot be attached and yields nullptr, which leads to the error below.
        if (T* added = entity->AddEntityComponent<T>()) return added;
        engine::log::error("Couldn't add entity component " + TypeName<T>() + " to entity " + go->name() + ". Unknown error.");
        return nullptr;
    }
    engine::log::info("The entity " + go->name() + " does not contain the entity component " + TypeName<T>() +
                      ", but the component was requested.");
    return nullptr;
}

}  // namespace GameFramework::Utility
