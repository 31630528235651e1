/*
 * Tells the type registry which entity types, settings and number ranges designer data may name,
 * and ties each data key to the C++ member it fills.
 */
#include "GameFramework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Core/ECSettings.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/Utility/Ranges.h"

namespace GameFramework {

void RegisterEntityTypes(engine::TypeRegistry& r) {
    using namespace EC;
    // These name and number pairs are written out by hand, so a change to the values of UpdateMode
    // needs the same change here.
    r.enumeration<UpdateMode>("UpdateMode", {{"Normal", 0}, {"Fixed", 1}, {"Late", 2}, {"None", 3}});
    r.component<Entity>("Entity").fullName("GameFramework.EC.Entity").field("onEntityInitComplete", &Entity::onEntityInitComplete);
    r.component<EntityComponent>("EntityComponent")
        .fullName("GameFramework.EC.EntityComponent")
        .field("updateMode", &EntityComponent::updateMode)
        .field("onComponentInitComplete", &EntityComponent::onComponentInitComplete);
    // The second argument repeats the name registered just above for EntityComponent, so the two
    // strings have to change together.
    r.component<FactionComponent>("FactionComponent", "EntityComponent")
        .fullName("GameFramework.EC.FactionComponent")
        .field("factionIdx", &FactionComponent::factionIdx);
    r.record<ECSettings>("ECSettings").field("defaultEntityComponents", &ECSettings::defaultEntityComponents);
    r.record<Utility::IntRange>("IntRange")
        .field("lowerBound", &Utility::IntRange::lowerBound)
        .field("upperBound", &Utility::IntRange::upperBound);
    r.record<Utility::FloatRange>("FloatRange")
        .field("lowerBound", &Utility::FloatRange::lowerBound)
        .field("upperBound", &Utility::FloatRange::upperBound);
}

}  // namespace GameFramework
