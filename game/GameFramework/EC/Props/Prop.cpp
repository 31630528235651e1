/*
 * Carries a prop through equipping, use and release, with the flags updated before the matching
 * event is raised so that listeners see the new state. Equipping attaches the prop, rebuilds its
 * sub-props from propData and only then takes over the previous prop's use. Sub-props are owned
 * here: unequipping, equipping again and destruction all clear them through DestroySubPropGOs.
 * Their list runs parallel to propData.subProps, and the index-based calls rely on that.
 */
#include "GameFramework/EC/Props/Prop.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Props/PropComponent.h"

namespace GameFramework::EC {

void Prop::GetEquipped(engine::SceneObject* attachmentTo, PropComponent* propComponent, bool previousPropWasBeingUsed) {
    // Checked before any state changes, so a failed call keeps the earlier wearer, sub-props and
    // flags.
    if (!attachmentTo) {
        engine::log::error("Tried to equip prop, but attachment location is invalid!! In Equip(Entity, GameObject) in Prop.");
        return;
    }
    handlerComponent = propComponent;
    AttachProp(attachmentTo, propData);

    DestroySubPropGOs();  // a prop equipped twice without unequip must not leak the old ones
    subPropList.reserve(propData.subProps.size());
    for (size_t i = 0; i < propData.subProps.size(); ++i) {
        const SubPropData& sub = propData.subProps[i];
        // The path is resolved from the attachment object, not from the prop.
        engine::SceneObject* at = sub.subPropPath.GetGOFromPath(attachmentTo);
        engine::SceneObject* created = nullptr;
        if (!at) {
            engine::log::error("Invalid sub prop path given for sub prop " + std::to_string(i) + " in prop " +
                               sceneObject().name() + "!");
        } else if (!sub.subPropPrefab) {
            engine::log::error("Sub prop " + std::to_string(i) + " of prop " + sceneObject().name() + " has no template!");
        } else if ((created = world().instantiate(*sub.subPropPrefab, &at->transform()))) {
            // AttachProp takes a null object to mean the prop itself, so it is called only for a
            // sub-prop that was really created; otherwise the prop would be moved to the
            // sub-prop's place.
            AttachProp(at, sub, created);
        }
        // With three sub-props and a bad path on the second, the list is object, null, object, and
        // index 2 still reaches the third.
        subPropList.emplace_back(created);  // null placeholders keep indices matching the data
    }

    isEquipped = true;
    // Use is taken over silently and before onPropEquipped, so listeners to that event already see
    // the prop in use.
    if (followUseStateOfPreviousProp && previousPropWasBeingUsed) GetUsed(false);
    onPropEquipped.invoke(previousPropWasBeingUsed);
}

void Prop::GetUnequipped() {
    transform().setParent(nullptr, true);
    DestroySubPropGOs();
    isEquipped = false;
    onPropUnequipped.invoke();
}

void Prop::GetUsed(bool invokeEvents) {
    // A repeated use is ignored and raises no second event. The flag is set before the event, so a
    // listener calling GetUsed again returns here.
    if (isBeingUsed) return;
    isBeingUsed = true;
    if (invokeEvents) onPropUse.invoke();
    // The call is virtual, so a subclass's own unuse also runs for props whose use ends at once.
    if (immediateUnuse) GetUnused();
}

void Prop::GetUnused() {
    if (!isBeingUsed) return;
    isBeingUsed = false;
    onPropUnuse.invoke();
}

void Prop::AttachProp(engine::SceneObject* attachTo, const BasePropData& data, engine::SceneObject* objectToAttach) {
    engine::SceneObject* object = objectToAttach ? objectToAttach : &sceneObject();
    if (!attachTo) return;
    // The parent is set first because the offsets that follow are local to it.
    object->transform().setParent(&attachTo->transform(), false);
    object->transform().setLocalPosition(data.equipLocationOffset);
    object->transform().setLocalEulerAngles(data.equipRotationOffset);
}

void Prop::ActivateSubProps() {
    for (const auto& sub : subPropList)
        if (engine::SceneObject* o = sub.get()) o->setActive(true);
}

void Prop::DeactivateSubProps() {
    for (const auto& sub : subPropList)
        if (engine::SceneObject* o = sub.get()) o->setActive(false);
}

void Prop::ActivateSubProp(int subPropIdx) { SetSubPropActive(subPropIdx, true, "activate"); }
void Prop::DeactivateSubProp(int subPropIdx) { SetSubPropActive(subPropIdx, false, "deactivate"); }

void Prop::SetSubPropActive(int subPropIdx, bool active, const char* verb) {
    // Tested as a signed number before the cast, since -1 would turn into a huge index. With three
    // entries, 0 to 2 pass; after unequipping the list is empty and every index is logged.
    if (subPropIdx < 0 || subPropIdx >= static_cast<int>(subPropList.size())) {
        engine::log::error(std::string("Invalid index given to ") + verb + " sub prop in prop " + HandlerName());
        return;
    }
    // A valid index whose entry is null or destroyed does nothing and logs nothing.
    if (engine::SceneObject* o = subPropList[static_cast<size_t>(subPropIdx)].get()) o->setActive(active);
}

void Prop::DestroySubPropGOs() {
    for (const auto& sub : subPropList)
        if (engine::SceneObject* o = sub.get()) world().destroy(o);
    // Emptying the list makes a repeated call do nothing, as when a prop is unequipped and later
    // destroyed.
    subPropList.clear();
}

std::string Prop::HandlerName() const {
    PropComponent* handler = handlerComponent.get();
    return handler ? handler->sceneObject().name() : std::string("none");
}

void Prop::onDestroy() { DestroySubPropGOs(); }

void Prop::onCollisionEnter(const engine::Collision& collision) {
    // The contact list must be non-empty because its first point places the effect.
    if (!propData.impactParticleSystemPrefab || !collision.sceneObject || collision.contacts.empty()) return;
    // The Entity must sit on the struck object itself; parents are not searched.
    if (!collision.sceneObject->getComponent<Entity>()) return;
    // glm takes w first, so this is the identity rotation.
    world().instantiate(*propData.impactParticleSystemPrefab, collision.contacts[0].point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace GameFramework::EC
