/*
 * Binds drag records to the entity's movement in two phases. OnInit either binds at once or waits
 * for the entity, and BindMovement then stores the movement component with its directional mode
 * and starts the movement. From there OnInputEvent sets the direction, pauses and resumes. Until
 * both parts are bound, records are ignored.
 */
#include "GameFramework/EC/InputTranslation/DraggingInputTranslationMode.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/InputFramework/InputCamera.h"
#include "GameFramework/InputFramework/InputEventData.h"

namespace GameFramework::EC {

using InputFramework::DraggingEndData;
using InputFramework::DraggingStartData;
using InputFramework::DraggingUpdateData;

MovementComponent* DraggingInputTranslationMode::GetMovementComponent() const { return movementComponent.get(); }

// The raw pointer is handed out only while the Ref to its owner still resolves, so callers must
// come through here instead of reading the field.
DirectionalMovementMode* DraggingInputTranslationMode::GetDirectionalMovementMode() const {
    return movementComponent ? directionalMovementMode : nullptr;
}

void DraggingInputTranslationMode::OnInit() {
    Entity* e = entity.get();
    if (e && !e->IsEntityInitialized()) {
        waitingOn = e;
        // The callback captures this, so it must not outlive the mode: it unhooks itself when it
        // fires, and OnCleanup and the destructor cover an entity that never finishes.
        initListener = e->onEntityInitComplete.addListener([this](Entity*) {
            StopWaiting();
            BindMovement();
        });
        return;
    }
    BindMovement();
}

// Repeated calls are fine: the first one empties the Ref and zeroes the id, so later ones find
// nothing to remove.
void DraggingInputTranslationMode::StopWaiting() {
    if (Entity* e = waitingOn.get(); e && initListener != 0) e->onEntityInitComplete.removeListener(initListener);
    waitingOn.reset();
    initListener = 0;
}

void DraggingInputTranslationMode::OnCleanup() { StopWaiting(); }

DraggingInputTranslationMode::~DraggingInputTranslationMode() { StopWaiting(); }

void DraggingInputTranslationMode::BindMovement() {
    Entity* e = entity.get();
    MovementComponent* movement = e ? e->GetEntityComponent<MovementComponent>() : nullptr;
    if (!movement) {
        engine::log::error("DraggingInputTranslationMode requires MovementComponent to function.");
        return;
    }
    movementComponent = movement;
    DirectionalMovementMode* directional = movement->GetMovementMode<DirectionalMovementMode>(false);
    if (!directional) {
        engine::log::error("DraggingInputTranslationMode requires DirectionalMovementMode to function.");
        return;
    }
    directionalMovementMode = directional;
    directional->SetLookInMovementDirection(true);
    directional->SetCustomDirection(true);
    SetRotatorFromCamera();
    MovementMode* current = movement->GetActiveMovementMode();
    // A movement already in progress is left running instead of being started again.
    if (current && !current->IsMovementInProgress()) movement->StartMove(false);
}

void DraggingInputTranslationMode::SetRotatorFromCamera() {
    DirectionalMovementMode* directional = GetDirectionalMovementMode();
    if (!directional) return;
    Entity* e = entity.get();
    const float yaw = InputFramework::InputCameraYawDegrees(e ? &e->world() : nullptr);
    // Only yaw is used, so camera pitch cannot tilt the steering off the ground plane. A yaw of 90
    // degrees gives a rotation that takes +z to +x.
    directional->SetDVRotator(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void DraggingInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    // Subscriptions survive deactivation, so records keep arriving and an inactive mode has to
    // drop them itself.
    if (!isActive || !ied) return;
    MovementComponent* movement = movementComponent.get();
    DirectionalMovementMode* directional = GetDirectionalMovementMode();
    if (!movement || !directional) return;

    if (const auto* update = ied->As<DraggingUpdateData>()) {
        const glm::vec2 direction = update->Direction();
        MovementMode* current = movement->GetActiveMovementMode();
        // The dot product is the squared length, so 1e-10 stands for a length of 0.00001. Anything
        // shorter counts as the finger being back at its press point and pauses the movement.
        if (glm::dot(direction, direction) >= 1e-10f) {
            if (current && !current->CanMove()) movement->ResumeMove(false);
            directional->SetDirectionVector(glm::vec3(direction.x, 0.0f, direction.y));
        } else if (current && current->CanMove()) {
            movement->PauseMove(false);
        }
    } else if (ied->Is<DraggingStartData>()) {
        // Yaw is sampled when a drag starts and kept until the next one, so a camera turning
        // mid-drag does not bend the heading.
        SetRotatorFromCamera();
    } else if (ied->Is<DraggingEndData>()) {
        movement->PauseMove(false);
    }
}

}  // namespace GameFramework::EC
