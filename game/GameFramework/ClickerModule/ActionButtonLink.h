#pragma once
// A checked reference to the component that implements IActionButton. In data it is an object
// path ("/HUD/CollectButton"); the object must carry such a component.

#include "GameFramework/ClickerModule/IActionButton.h"
#include "engine/core/Component.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Ref.h"

namespace GameFramework::ClickerModule {

class ActionButtonLink {
public:
    ActionButtonLink() = default;
    /// `button` must be a component (asserted); null clears the link.
    ActionButtonLink(IActionButton* button);

    /// The button, or null when unset or its object was destroyed.
    IActionButton* get() const;
    engine::Component* component() const { return component_.get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return component_.isSet(); }
    void reset() { component_.reset(); }

private:
    engine::Ref<engine::Component> component_;
};

bool readField(const engine::Json& j, ActionButtonLink& link, engine::LoadContext& ctx);

}  // namespace GameFramework::ClickerModule
