/*
 * Keeps an action button as a reference to its component and casts back to the interface on each
 * read, so a destroyed button reads as null. Loading from data goes through the same link, after
 * checking that the named object carries such a button.
 */
#include "GameFramework/ClickerModule/ActionButtonLink.h"

#include <cassert>

#include "engine/core/SceneObject.h"

namespace GameFramework::ClickerModule {

ActionButtonLink::ActionButtonLink(IActionButton* button) {
    if (!button) return;
    // A cross-cast: the button's most derived class is both a component and an IActionButton.
    engine::Component* component = dynamic_cast<engine::Component*>(button);
    // Where asserts are compiled out, a button that is no component leaves the link empty.
    assert(component && "an IActionButton must be a component");
    component_ = component;
}

IActionButton* ActionButtonLink::get() const {
    engine::Component* component = component_.get();
    return component ? dynamic_cast<IActionButton*>(component) : nullptr;
}

bool readField(const engine::Json& j, ActionButtonLink& link, engine::LoadContext& ctx) {
    ActionButtonLink* target = &link;  // fields live in objects that outlive the load
    engine::readReference(j, ctx, [target](engine::SceneObject* object, std::string& whyNot) {
        if (!object) {
            target->reset();
            return true;
        }
        IActionButton* button = object->getComponent<IActionButton>();
        if (!button) {
            whyNot = "has no action button";
            return false;
        }
        *target = ActionButtonLink(button);
        return true;
    }, [](const engine::ObjectPrototype& prototype, std::string& whyNot) {
        // A prototype is judged by its component types alone; the link itself is written only by
        // the callback above, which receives an actual object or null.
        if (prototype.anyComponent([](const engine::Component& c) { return dynamic_cast<const IActionButton*>(&c) != nullptr; }))
            return true;
        whyNot = "has no action button";
        return false;
    });
    return true;
}

}  // namespace GameFramework::ClickerModule
