/*
 * Rewrites the level label on enabling only, so a counter change while the screen stays enabled
 * shows at the next enable.
 */
#include "GameFramework/UI/LevelNumberCanvas.h"

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "engine/ui/UiText.h"

namespace GameFramework::UI {

void LevelNumberCanvas::onEnable() {
    engine::ui::UiText* text = levelNumberText.get();
    if (!text) return;
    const LevelManager* level = GameManager::Level();
    // Without a level manager the label reads "Level 1".
    const int counter = level ? level->SuccessfulLevelsPlayed() : 0;
    text->setText("Level " + std::to_string(counter + 1));
}

}  // namespace GameFramework::UI
