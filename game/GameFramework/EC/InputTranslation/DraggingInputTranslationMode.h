#pragma once
// Steers the entity with the Dragging stick: the stick's screen direction becomes the custom
// direction of the entity's active DirectionalMovementMode (screen x to world x, screen y to
// world z), turned by the camera's yaw so that "up" on the screen is "away from the camera".
// The entity moves only while the finger is held away from its press point; it pauses when the
// finger returns to the press point or lifts. Speed does not depend on the stick magnitude.
//
// The movement setup waits for the entity's initialisation to complete: started earlier, the
// movement would be reset by the movement component's own initialisation when that component
// comes later in the entity's order.

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace GameFramework::EC {

class DirectionalMovementMode;
class MovementComponent;

class DraggingInputTranslationMode : public InputTranslationMode {
public:
    ~DraggingInputTranslationMode() override;
    void OnInit() override;
    void OnInputEvent(InputFramework::InputEventData* ied) override;
    void OnCleanup() override;

    MovementComponent* GetMovementComponent() const;
    /// Null once the movement component is gone.
    DirectionalMovementMode* GetDirectionalMovementMode() const;

private:
    void BindMovement();
    void SetRotatorFromCamera();
    void StopWaiting();

    engine::Ref<MovementComponent> movementComponent;
    // Owned by the movement component's archetype entry; used only while that component lives.
    DirectionalMovementMode* directionalMovementMode = nullptr;
    engine::Ref<Entity> waitingOn;  // the entity whose initialisation this mode waits for
    engine::SubscriptionId initListener = 0;
};

}  // namespace GameFramework::EC
