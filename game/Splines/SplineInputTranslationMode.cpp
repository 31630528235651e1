/*
 * Turns drag deltas into a sideways offset on the player's spline mode. OnLevelLoaded looks up the
 * player's movement component and mode and caches both; OnInputEvent then runs DragUpdate for
 * UpdateInput entries, which reads the current offset, adds the scaled delta and writes the
 * clamped sum back. While no mode is cached, drags are dropped.
 */
#include "Splines/SplineInputTranslationMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/InputFramework/InputEventData.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "Splines/SplineMovementMode.h"

namespace Splines {

using GameFramework::EC::InputConnectionEvent;
using GameFramework::EC::MovementComponent;
using GameFramework::InputFramework::DraggingUpdateData;
using GameFramework::InputFramework::InputEventData;

SplineMovementMode* SplineInputTranslationMode::ConnectedMode() const {
    // The raw mode pointer can't tell when its owner is gone, so the component's Ref is tested in
    // its place.
    return movementComponent ? connectedMode : nullptr;
}

void SplineInputTranslationMode::OnLevelLoaded() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    if (!player) {
        engine::log::error("PlayerController is required for SplineInputTranslationMode to work!");
        return;
    }
    GameFramework::EC::Entity* entity = player->GetEntity();
    MovementComponent* movement = entity ? entity->GetEntityComponent<MovementComponent>() : nullptr;
    movementComponent = movement;
    connectedMode = movement ? movement->GetMovementMode<SplineMovementMode>(false) : nullptr;
}

void SplineInputTranslationMode::OnInputEvent(InputEventData* ied) {
    for (InputConnectionEvent event : connectedInputEvents) {
        switch (event) {
        case InputConnectionEvent::StartInput:
        case InputConnectionEvent::EndInput: engine::log::info("Spline Start Unimplemented."); break;
        case InputConnectionEvent::UpdateInput:
            if (ied) DragUpdate(*ied);
            break;
        case InputConnectionEvent::AnyInput: break;
        }
    }
}

void SplineInputTranslationMode::DragUpdate(InputEventData& ied) {
    SplineMovementMode* mode = ConnectedMode();
    const DraggingUpdateData* update = ied.As<DraggingUpdateData>();
    if (!mode || !update) return;
    const float x = invertInput ? -update->FrameDelta().x : update->FrameDelta().x;
    // Clamped without std::clamp's precondition: a designer range given upside down still gives
    // a bound, never undefined behaviour.
    float offset = mode->LateralOffset() + x * multiplier;
    // With multiplier 0.1 and range -1.5 to 1.5, a FrameDelta.x of 4 takes 1.3 to 1.7, stored as
    // 1.5. The overshoot is not remembered, so dragging back takes effect at once.
    if (offset < range.lowerBound) offset = range.lowerBound;
    else if (offset > range.upperBound) offset = range.upperBound;
    // Goes into the selected spline's info, so each lane keeps its own offset.
    mode->SetLateralOffset(offset);
}

}  // namespace Splines
