/*
 * Animates the unlock picture from a start to a target fraction and then frees the button that
 * leads to the next level. Session values are stored first, Restart resets the screen from them,
 * onFrame advances the fill, and Complete ends the run. The completed flag keeps onFrame idle
 * between Complete and the next Restart.
 */
#include "Arena/ItemUnlockCanvas.h"

#include "Arena/ItemUnlockPanel.h"
#include "Arena/SessionManager.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {
void setActive(engine::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

/// The caption of a button: the text on its first child.
engine::ui::UiText* captionOf(const engine::ui::UiButton& button) {
    // Child order matters: only the first child is looked at, and the result is null when there is
    // none or it has no UiText.
    const auto& children = button.sceneObject().transform().children();
    return children.empty() ? nullptr : children.front()->sceneObject().getComponent<engine::ui::UiText>();
}
}  // namespace

void ItemUnlockCanvas::TakeSessionProgress() {
    const SessionManager* session = SessionManager::Instance();
    if (!session) {
        engine::log::error("No session to take the unlock progress from in ItemUnlockCanvas on " +
                           sceneObject().name() + ".");
        return;
    }
    SetStartFillPercentage(session->GetItemSPAccLevel());
    SetTargetFillPercentage(session->GetItemTPAccLevel());
    SetItemName(session->GetItemNameAccLevel());
    // The values must be stored before this call, because Restart copies the start fraction into
    // the current fill. On a disabled screen nothing restarts now; onEnable does it later from the
    // same stored values.
    if (isActiveAndEnabled()) Restart();
}

void ItemUnlockCanvas::OnNextButtonPressed() {
    // One press loads one level: the button goes dead at once, so a second press before the
    // scene changes cannot count another level.
    if (engine::ui::UiButton* button = unlockButton.get()) button->setInteractable(false);
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (!level) {
        engine::log::error("No level manager to load the next level from in ItemUnlockCanvas on " +
                           sceneObject().name() + ".");
        return;
    }
    // A level without a UI skips this step and still loads the next one.
    if (level->HasUI())
        if (GameFramework::UI::UIManager* ui = level->UI()) ui->SetAllCanvasOff();
    level->LoadNext();
}

void ItemUnlockCanvas::Restart() {
    // Screens are enabled once while the scene loads, before any session exists: the pictures
    // are only taken when there is a session to take them from.
    if (ItemUnlockPanel* panel = itemUnlockPanel.get(); panel && SessionManager::Instance()) panel->SetSprites();
    completed = false;
    itemImageFillPer = itemImageStartFillPer;
    if (engine::ui::UiImage* fg = fgImage.get()) fg->setFillAmount(itemImageFillPer);
    if (engine::ui::UiButton* button = unlockButton.get()) button->setInteractable(false);
    if (engine::ui::UiText* name = itemNameText.get()) name->sceneObject().setActive(false);
    setActive(raysGO.get(), false);
}

void ItemUnlockCanvas::onEnable() { Restart(); }

// With a start of 0.25, a target of 0.5 and a speed of 1, the fill takes 0.25 s, about 15 frames
// at 60 per second. A start at or above the target completes on the first frame.
void ItemUnlockCanvas::onFrame() {
    if (completed) return;
    itemImageFillPer += world().time().deltaTime * kFillSpeed;
    if (engine::ui::UiImage* fg = fgImage.get()) fg->setFillAmount(itemImageFillPer);
    if (itemImageFillPer >= itemImageTargetFillPer) Complete();
}

void ItemUnlockCanvas::Complete() {
    completed = true;
    // The last step can overshoot: 0.49 plus a 0.02 s frame gives 0.51 for a target of 0.5.
    // Setting the fill back to the target makes the picture end exactly there.
    itemImageFillPer = itemImageTargetFillPer;
    if (engine::ui::UiImage* fg = fgImage.get()) fg->setFillAmount(itemImageFillPer);
    engine::ui::UiButton* button = unlockButton.get();
    if (itemImageTargetFillPer >= 1.0f) {
        if (engine::ui::UiText* name = itemNameText.get()) {
            // The text is written only now, so a name set while the fill was running is still the
            // one shown.
            name->setText(itemName);
            name->sceneObject().setActive(true);
        }
        setActive(raysGO.get(), true);
    } else if (button) {
        if (engine::ui::UiText* caption = captionOf(*button)) caption->setText(kNextCaption);
    }
    if (button) button->setInteractable(true);
}
