/*
 * Ties a click listener to the component's lifetime: the id stored at creation is the one
 * destruction uses to take the listener off again.
 */
#include "Widgets/PlayHapticsOnPress.h"

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "GameFramework/EC/Core/ObjectText.h"
#include "GameFramework/GameManager.h"

void PlayHapticsOnPress::onCreate() {
    button = getComponent<engine::ui::UiButton>();
    if (!button) {
        engine::log::warning("PlayHapticsOnPress found no button on " + GameFramework::EC::ObjectText(sceneObject()) +
                             ".");
        return;
    }
    listener = button->addClickListener([] { GameFramework::GameManager::Vibrate(); });
}

void PlayHapticsOnPress::onDestroy() {
    // An empty reference, as when creation found no button, skips the removal.
    if (engine::ui::UiButton* b = button.get()) b->removeClickListener(listener);
    button = nullptr;
}
