/*
 * Gives the player control of the garnish for the length of the step and resolves the step on the
 * first accepted report; isExec, cleared at each start, turns away later ones.
 */
#include "Mechanics/PutGarnish.h"

#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"

namespace Mechanics {

void PutGarnish::OnStepStarted() {
    isExec = false;
    SetGarnishInput(true);
}

void PutGarnish::OnPutGarnish(bool wasSuccessful) {
    if (isExec || !RunningFor("OnPutGarnish")) return;
    // Leaves isExec false, so a later report can still resolve the step once a garnish is set.
    if (!garnish) {
        engine::log::warning("OnPutGarnish ignored: no garnish set in PutGarnish in " + sceneObject().name() + "!");
        return;
    }
    isExec = true;
    SetGarnishInput(false);
    CompleteStep(wasSuccessful, "OnPutGarnish");
}

void PutGarnish::SetGarnishInput(bool active) {
    engine::SceneObject* g = garnish.get();
    auto* itc = g ? g->getComponent<GameFramework::EC::InputTranslationComponent>() : nullptr;
    if (!itc) return;
    if (active)
        itc->ActivateMode(0);
    else
        itc->DeactivateMode(0);
}

}  // namespace Mechanics
