/*
 * Keeps the player's funds and lets a counter on the funds screen run after them. onStart picks
 * the starting amount and looks up the display; later changes go through AddFunds, DeductFunds or
 * SetFunds, which end in OnFundsChanged for saving and vibration. They leave the display alone:
 * onFrame sees that visualFunds differs from funds and moves it.
 */
#include "GameFramework/PlayerController.h"

#include <algorithm>
#include <limits>
#include <string>
#include <variant>

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/FundsDisplay.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace GameFramework {

namespace {

constexpr const char* kFundsKey = "playerFunds";

/// The first component of `object` that implements IFundsDisplay.
engine::Component* findFundsDisplay(const engine::SceneObject& object) {
    // Components already marked for destruction are skipped, so the stored reference does not
    // start out on one that is about to go.
    for (const auto& c : object.components())
        if (!c->isDestroyRequested() && dynamic_cast<IFundsDisplay*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace

void PlayerController::OnInputEvent(InputFramework::InputEventData& ied) { PlayerInput(ied); }

void PlayerController::PlayerInput(InputFramework::InputEventData&) {}

void PlayerController::onCreate() {
    if (!entity.get()) entity = sceneObject().getComponent<EC::Entity>();
    visualFunds = static_cast<float>(funds);
}

void PlayerController::onStart() {
    int32_t start = defaultFunds;
    if (serializeFunds) {
        const SaveValue value = SaveManager::HandleSave(kFundsKey, defaultFunds);
        if (const int32_t* saved = std::get_if<int32_t>(&value)) {
            start = *saved;
        } else if (!std::holds_alternative<std::monostate>(value)) {  // none: the save manager logged it
            engine::log::warning(std::string("Save entry \"") + kFundsKey + "\" is not a 32-bit integer; using " +
                                 std::to_string(defaultFunds) + ".");
            // Replaces the unusable entry with the default, so the save data agrees with the funds
            // in use.
            SaveManager::Set(kFundsKey, defaultFunds);
        }
        if (start < 0) {  // an edited file; funds are never negative
            engine::log::warning(std::string("Save entry \"") + kFundsKey + "\" is negative (" +
                                 std::to_string(start) + "); using 0.");
            start = 0;
            SaveManager::Set(kFundsKey, start);
        }
    }
    // Overwrites the designer's `funds` value, which therefore holds only from creation until
    // here.
    funds = start;
    visualFunds = static_cast<float>(funds);

    // Cleared first, so that without a level, UI manager or funds screen FundsDisplay gives null
    // and ShowFunds does nothing.
    fundsScreen_.reset();
    fundsDisplay_.reset();
    LevelManager* level = GameManager::Level();
    UI::UIManager* ui = level ? level->uiManager.get() : nullptr;
    if (!ui) return;
    if (engine::SceneObject* screen = ui->CanvasObject(UI::GameCanvas::Funds)) {
        fundsScreen_ = screen;
        fundsDisplay_ = findFundsDisplay(*screen);
    }
    // onFrame draws only while visualFunds and funds differ, so the starting amount has to be
    // shown here.
    ShowFunds(funds);
}

void PlayerController::onFrame() {
    const float target = static_cast<float>(funds);
    if (visualFunds == target) return;
    const float step = world().time().deltaTime * kFundsDisplaySpeed;
    // The clamp keeps a step from overshooting. From 100 towards 125 with a 0.02 s frame the step
    // is 10, giving 110, 120 and then 125.
    visualFunds = visualFunds < target ? std::min(target, visualFunds + step) : std::max(target, visualFunds - step);

    if (engine::SceneObject* screen = fundsScreen_.get(); screen && screen->transform().childCount() > 0) {
        engine::SceneObject& first = screen->transform().child(0)->sceneObject();
        engine::anim::Animator* animator = first.getComponent<engine::anim::Animator>();
        if (animator && animator->enabled() && first.activeInHierarchy()) animator->setTrigger("FundsChanged");
    }
    // The cast drops the fraction, so 110.7 shows as 110.
    ShowFunds(static_cast<int32_t>(visualFunds));
}

IFundsDisplay* PlayerController::FundsDisplay() const {
    return dynamic_cast<IFundsDisplay*>(fundsDisplay_.get());
}

void PlayerController::ShowFunds(int32_t value) {
    if (IFundsDisplay* display = FundsDisplay()) display->SetFundsText(std::to_string(value));
}

bool PlayerController::AddFunds(int32_t amount) {
    // This test also protects the saturation check below: the limit minus a positive amount cannot
    // overflow. With funds 2147483600 and amount 100 the result stops at 2147483647.
    if (amount <= 0) return false;
    // Saturating: a huge reward must not wrap the funds negative.
    funds = funds > std::numeric_limits<int32_t>::max() - amount ? std::numeric_limits<int32_t>::max() : funds + amount;
    OnFundsChanged();
    return true;
}

bool PlayerController::DeductFunds(int32_t amount) {
    if (amount <= 0 || amount > funds) return false;
    funds -= amount;
    OnFundsChanged();
    return true;
}

void PlayerController::SetFunds(int32_t value) {
    // Clamping comes before the comparison, so setting -5 when the funds are 0 counts as no change
    // and neither saves nor vibrates.
    value = std::max(value, 0);
    if (value == funds) return;
    funds = value;
    OnFundsChanged();
}

void PlayerController::OnFundsChanged() {
    if (serializeFunds) {
        // The entry is set before Save, so that the new amount is what gets saved.
        SaveManager::Set(kFundsKey, funds);
        SaveManager::Save();
    }
    if (playHapticsOnFundsChange) GameManager::Vibrate();
}

}  // namespace GameFramework
