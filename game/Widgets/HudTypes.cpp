/*
 * Binds each widget's type name and designer fields to their C++ members.
 */
#include "Widgets/HudTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "Widgets/HoldButton.h"
#include "Widgets/ScreenAnchor.h"
#include "Widgets/VirtualStickView.h"

void RegisterHudTypes(engine::TypeRegistry& r) {
    r.component<VirtualStickView>("VirtualStickView")
        .field("knob", &VirtualStickView::knob)
        .field("knobTravel", &VirtualStickView::knobTravel);
    // The hold itself is not registered, as it is runtime state; the strings are separate from the
    // C++ names, so renaming a member does not rename its field.
    r.component<HoldButton>("HoldButton").field("onPress", &HoldButton::onPress).field("onRelease", &HoldButton::onRelease);
    r.component<ScreenAnchor>("ScreenAnchor")
        .field("target", &ScreenAnchor::target)
        .field("worldOffset", &ScreenAnchor::worldOffset);
}
