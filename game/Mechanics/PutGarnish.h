#pragma once
// The garnish step: when it starts, the garnish's input mode 0 (how the player moves it) is
// switched on; the garnish reaching the glass (the vessel's trigger) resolves the step once and
// switches that mode off again.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/DrinkStep.h"

namespace Mechanics {

class PutGarnish : public DrinkStep {
public:
    /// An entity with an InputTranslationComponent.
    engine::Ref<engine::SceneObject> garnish;

    void OnPutGarnish(bool wasSuccessful);

    engine::SceneObject* Garnish() const { return garnish.get(); }
    void SetGarnish(engine::SceneObject* value) { garnish = value; }
    bool IsExec() const { return isExec; }

protected:
    void OnStepStarted() override;

private:
    void SetGarnishInput(bool active);

    bool isExec = false;
};

}  // namespace Mechanics
