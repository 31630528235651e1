/*
 * Pays out a pile of notes by flying UI copies of them to the funds panel. AnimateAllCash checks
 * the references and starts a routine that launches the notes one after another; AnimateNote swaps
 * the world note for a copy and hands the motion to the tween system. Funds are credited when a
 * tween completes, so a note that fails to launch pays nothing.
 */
#include "Widgets/FundAnimator.h"

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/CashPile.h"
#include "GameFramework/Core/GameContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {
struct FundAnimatorState final : GameFramework::GameContext::ModuleState {
    int32_t faCount = 0;
};
}  // namespace

// The count lives in the current game context's module state, not in a static variable, so each
// context numbers its animations from 0.
int32_t& FundAnimator::faCount() { return GameFramework::GameContext::Current().Module<FundAnimatorState>().faCount; }

namespace {
/// Canvas units of `parent`'s content, measured from its bottom-left corner, at `pixel`.
glm::vec2 toLocal(const engine::ui::UiRect& parent, glm::vec2 pixel) {
    // A parent whose corner is at pixel (100, 50) with scale 2 maps pixel (300, 250) to (100,
    // 100). The lower bound on the scale prevents a division by zero.
    const glm::vec2 scale = parent.unitScale();
    return (pixel - parent.screenRect().min) / glm::max(scale, glm::vec2(1e-6f));
}

void creditNote() {
    // Looked up on arrival, not at launch, so the funds go to the controller present at that
    // moment.
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    if (!player) {
        engine::log::warning("A banknote arrived with no player controller to credit in FundAnimator.");
        return;
    }
    player->AddFunds(FundAnimator::kFundsPerNote);
}
}  // namespace

void FundAnimator::AnimateAllCash() {
    const char* missing = !cashPileParent          ? "cashPileParent"
                          : !canvasRef             ? "canvasRef"
                          : !notePlaceholderPrefab ? "notePlaceholderPrefab"
                          : !fundsPanel            ? "fundsPanel"
                                                   : nullptr;
    if (missing) {
        engine::log::error(std::string("Cannot animate cash as '") + missing + "' is not set in FundAnimator on " +
                           sceneObject().name() + ".");
        return;
    }
    // The number is taken after the checks, so a refused call uses none up.
    startRoutine(AnimateNotes(faCount()++));
}

engine::Routine FundAnimator::AnimateNotes(int32_t id) {
    // A copy of the list: notes added to the pile meanwhile wait for the next animation.
    const std::vector<engine::Ref<engine::SceneObject>> notes = cashPileParent ? cashPileParent->CashList()
                                                                               : std::vector<engine::Ref<engine::SceneObject>>{};
    for (size_t i = 0; i < notes.size(); ++i) {
        // A destroyed note is skipped but still costs its interval, so the note at index 2
        // launches about 0.14 s after the start either way.
        if (engine::SceneObject* note = notes[i].get()) AnimateNote(*note, id, static_cast<int>(i));
        co_await engine::wait::seconds(kNoteInterval);
    }
}

void FundAnimator::AnimateNote(engine::SceneObject& note, int32_t id, int index) {
    engine::SceneObject* canvas = canvasRef.get();
    engine::ui::UiRect* canvasRect = canvas ? canvas->getComponent<engine::ui::UiRect>() : nullptr;
    engine::ui::UiRect* panel = fundsPanel.get();
    engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world());
    // Checked again for each note, because the references can go away while the routine waits.
    if (!canvasRect || !panel || !camera || !notePlaceholderPrefab) {
        engine::log::error("Cannot fly banknote " + std::to_string(index) + " in FundAnimator on " + sceneObject().name() +
                           ": it needs a canvasRef with a UiRect, a fundsPanel and a main camera.");
        return;
    }
    engine::SceneObject* copy = world().instantiate(*notePlaceholderPrefab, &canvas->transform());
    engine::ui::UiRect* copyRect = copy ? copy->getComponent<engine::ui::UiRect>() : nullptr;
    if (!copyRect) {
        engine::log::error("The notePlaceholderPrefab of FundAnimator on " + sceneObject().name() + " has no UiRect.");
        // Without a rectangle the copy cannot be placed, so it is removed instead of being left on
        // the canvas.
        if (copy) world().destroy(copy);
        return;
    }
    // Runs before any rectangle is read, so that both end points come from the current layout.
    engine::ui::UiSystem::of(world()).layout();
    const glm::vec3 screen = camera->worldToScreenPoint(note.transform().position());
    const glm::vec2 from = toLocal(*canvasRect, glm::vec2(screen));
    const glm::vec2 to = toLocal(*canvasRect, panel->screenRect().center());
    // Positions are measured from the canvas's bottom-left corner.
    copyRect->anchorMin = copyRect->anchorMax = glm::vec2(0.0f);
    copyRect->anchoredPosition = from;
    // Hidden after the last early return, so a note that cannot fly stays visible in the world.
    note.setActive(false);

    engine::TweenSettings settings;
    settings.duration = kNoteFlightTime;
    settings.ease = engine::Ease::InCubic;
    const engine::Ref<engine::SceneObject> copyRef(copy);
    // Captures a Ref to the copy and not the animator, so completion does not depend on the
    // animator still existing.
    settings.onComplete = [copyRef] {
        if (engine::SceneObject* arrived = copyRef.get()) arrived->world().destroy(arrived);
        creditNote();
    };
    const engine::Ref<engine::ui::UiRect> rectRef(copyRect);
    // Both numbers keep the keys distinct: the fourth note of the second animation gets "MoveAP 1
    // 3".
    const std::string key = "MoveAP " + std::to_string(id) + " " + std::to_string(index);
    // Owned by the copy: a note whose copy is gone (its scene unloaded) neither moves nor pays.
    world().getOrAddSystem<engine::TweenSystem>().tweenVec3(
        {engine::TweenSystem::ownerOf(*copy), key}, glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), std::move(settings),
        [rectRef](const glm::vec3& p) {
            if (engine::ui::UiRect* rect = rectRef.get()) rect->anchoredPosition = glm::vec2(p);
        });
}
