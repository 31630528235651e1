#pragma once
// An entity gathers the EntityComponents of its own scene object (not its children) by concrete
// type when it is created, and initialises them in attachment order before its first frame.
// Invariant: at most one component per concrete type; lookups are by exact type.

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/Core/TypeNames.h"

namespace GameFramework::EC {

class EntityComponent;

class Entity : public engine::Component {
public:
    using ComponentMap = std::unordered_map<std::type_index, engine::Ref<EntityComponent>>;

    /// Invoked once, after every component is initialised; parts add their own callbacks too.
    engine::EventHook<Entity*> onEntityInitComplete;

    /// The component of concrete type T, or nullptr. `add` creates a missing one (uninitialised);
    /// `warn` logs a missing one that is not created.
    template <class T>
    T* GetEntityComponent(bool add = false, bool warn = false);
    /// Attaches and records a new T; refuses when one already exists. The caller must Init it.
    template <class T>
    T* AddEntityComponent();

    const ComponentMap& EntityComponents() const { return entityComponents; }
    void SetEntityComponents(ComponentMap components) { entityComponents = std::move(components); }
    bool IsEntityInitialized() const { return isEntityInitialized; }

    void onCreate() override;
    void onStart() override;

    /// The live component stored under `type`, or nullptr.
    EntityComponent* Find(std::type_index type) const;

private:
    void Discover();
    void Record(EntityComponent& component);
    void LogAlreadyPresent(const std::string& typeName) const;
    void LogAddFailed(const std::string& typeName) const;
    void LogMissing(const std::string& typeName) const;

    ComponentMap entityComponents;
    bool isEntityInitialized = false;
};

template <class T>
T* Entity::GetEntityComponent(bool add, bool warn) {
    if (auto* found = dynamic_cast<T*>(Find(std::type_index(typeid(T))))) return found;
    if (add) {
        if (T* added = AddEntityComponent<T>()) return added;
        LogAddFailed(TypeName<T>());
        return nullptr;
    }
    if (warn) LogMissing(TypeName<T>());
    return nullptr;
}

template <class T>
T* Entity::AddEntityComponent() {
    if (Find(std::type_index(typeid(T)))) {
        LogAlreadyPresent(TypeName<T>());
        return nullptr;
    }
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;  // an abstract type cannot be attached; the caller logs the failure
    } else {
        T* added = sceneObject().addComponent<T>();
        Record(*added);
        return added;
    }
}

}  // namespace GameFramework::EC
