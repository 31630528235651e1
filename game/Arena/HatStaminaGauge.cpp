/*
 * Each frame the gauge asks the wearer's PropComponent for its hat, shows or hides the bar to
 * match, and copies the hat's stamina ratio into the fill image. The start step resolves the
 * wearer once and logs setup problems without stopping the component, so the later steps check
 * their references again.
 */
#include "Arena/HatStaminaGauge.h"

#include "Arena/Hat.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"

void HatStaminaGauge::onStart() {
    if (!wearer) wearer = world().findWithTag("Player");
    if (!wearer) engine::log::warning("HatStaminaGauge on " + sceneObject().name() + " has no wearer: no object is tagged Player.");
    if (!fill) engine::log::warning("HatStaminaGauge on " + sceneObject().name() + " has no fill image to show the stamina in.");
    if (bar && bar.get() == &sceneObject())
        engine::log::warning("HatStaminaGauge on " + sceneObject().name() +
                             ": its bar is its own object, which would stop the gauge once hidden.");
}

// The cast gives null for a prop that is not a Hat, so holding one counts as wearing no hat.
Hat* HatStaminaGauge::WornHat() const {
    engine::SceneObject* who = wearer.get();
    auto* props = who ? who->getComponent<GameFramework::EC::PropComponent>() : nullptr;
    return props ? dynamic_cast<Hat*>(props->GetProp()) : nullptr;
}

void HatStaminaGauge::onFrame() {
    const Hat* hat = WornHat();
    engine::SceneObject* shown = bar.get();
    // The state is compared first, so setActive runs only on a change.
    if (shown && shown != &sceneObject() && shown->activeSelf() != (hat != nullptr)) shown->setActive(hat != nullptr);
    if (!hat) return;
    if (engine::ui::UiImage* image = fill.get()) image->setFillAmount(hat->StaminaRatio());
}

void registerHatStaminaGaugeTypes(engine::TypeRegistry& registry) {
    registry.component<HatStaminaGauge>("HatStaminaGauge")
        .field("wearer", &HatStaminaGauge::wearer)
        .field("fill", &HatStaminaGauge::fill)
        .field("bar", &HatStaminaGauge::bar);
}
