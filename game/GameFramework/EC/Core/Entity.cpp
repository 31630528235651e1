/*
 * Indexes the entity components of one scene object by concrete type on creation, then initialises
 * them on start. Find backs both phases as well as the header's templates, so they agree on which
 * instance counts as present.
 */
#include "GameFramework/EC/Core/Entity.h"

#include "GameFramework/EC/Core/EntityComponent.h"

namespace GameFramework::EC {

// A component awaiting destruction counts as missing, so a replacement of the same type can be
// added before the old one is gone.
EntityComponent* Entity::Find(std::type_index type) const {
    auto it = entityComponents.find(type);
    if (it == entityComponents.end()) return nullptr;
    EntityComponent* c = it->second.get();
    return c && !c->isDestroyRequested() ? c : nullptr;
}

void Entity::Record(EntityComponent& component) {
    // typeid on the reference yields the dynamic type, so the key is the concrete class.
    // Assignment overwrites a stale entry.
    entityComponents[std::type_index(typeid(component))] = engine::Ref<EntityComponent>(component);
}

void Entity::Discover() {
    entityComponents.clear();
    for (const auto& c : sceneObject().components()) {
        auto* ec = dynamic_cast<EntityComponent*>(c.get());
        if (!ec) continue;
        const std::type_index type(typeid(*ec));
        // A second component of the same concrete type breaks the one-per-type rule: keep the first.
        if (Find(type)) {
            engine::log::error("EntityComponent " + TypeName(type) + " is already in the entity " + sceneObject().name());
            continue;
        }
        Record(*ec);
    }
}

void Entity::onCreate() { Discover(); }

void Entity::onStart() {
    // Index loop over a snapshot of pointers: OnInit may attach further components.
    std::vector<engine::Ref<EntityComponent>> components;
    for (const auto& c : sceneObject().components())
        if (auto* ec = dynamic_cast<EntityComponent*>(c.get())) {
            // A duplicate that Discover passed over is not the recorded instance, so it fails this
            // comparison and gets no Init here.
            if (Find(std::type_index(typeid(*ec))) == ec) components.emplace_back(ec);
        }
    // An OnInit may destroy a later component, whose reference then yields null and is skipped.
    for (const auto& ref : components)
        if (EntityComponent* ec = ref.get()) ec->Init(this);
    // Set before the hook runs, so callbacks already see an initialised entity.
    isEntityInitialized = true;
    onEntityInitComplete.invoke(this);
}

void Entity::LogAlreadyPresent(const std::string& typeName) const {
    engine::log::error("EntityComponent " + typeName + " is already in the entity " + sceneObject().name());
}

void Entity::LogAddFailed(const std::string& typeName) const {
    engine::log::error("Couldn't add entity component " + typeName + " to entity " + sceneObject().name() + ". Unknown error.");
}

void Entity::LogMissing(const std::string& typeName) const {
    engine::log::warning("The entity " + sceneObject().name() + " does not contain the entity component " + typeName +
                         ", but the component was requested.");
}

}  // namespace GameFramework::EC
