#pragma once
// Hands the view to a camera the player drags around. Setup puts the definition's camera under
// `dragViewCameraParent` (an entity whose input translation component moves it), keeping its
// world pose; start remembers the live camera, focuses the drag camera and switches the
// parent's input translation mode 0 on; completion focuses the remembered camera again and
// switches mode 0 off. What ends a drag view is bound in data (EndMechanic).
//
// Mode 0 goes on whichever comes first: when the mechanic starts on an entity that is already
// initialised, or when the entity's initialisation completes while the mechanic runs.
//
// Mechanic name "DragView"; definition DragViewDefinition.

#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/DragViewRecords.h"

namespace engine::camera {
class VirtualCamera;
}
namespace GameFramework {
class CameraManager;
}
namespace GameFramework::EC {
class Entity;
class InputTranslationComponent;
}  // namespace GameFramework::EC
namespace GameFramework::InputFramework {
class InputManager;
}

namespace Mechanics {

class DragViewManager : public BaseMechanicManager {
public:
    DragViewManager() { InitDefaultDefinitions(); }

    engine::Ref<engine::SceneObject> dragViewCameraParent;

    void onDestroy() override;

    GameFramework::InputFramework::InputManager* InputManager() const;
    GameFramework::EC::InputTranslationComponent* Itm() const;
    engine::camera::VirtualCamera* OriginalVCam() const;

protected:
    MechanicDefinitionPtr GetDefaultDefinitionObject() override { return std::make_shared<DragViewDefinition>(); }
    std::string GetMechanicName() override { return "DragView"; }
    void OnAwake() override;
    bool OnSetup() override;
    void OnStart() override;
    void OnComplete() override;

private:
    GameFramework::EC::Entity* ParentEntity() const;
    GameFramework::EC::InputTranslationComponent* Translation();
    void SetDragInput(bool on);
    void OnEntityInitComplete();

    engine::Ref<GameFramework::InputFramework::InputManager> inputManager;
    engine::Ref<GameFramework::EC::InputTranslationComponent> itm;
    engine::Ref<GameFramework::CameraManager> camManager;
    engine::Ref<engine::camera::VirtualCamera> originalVCam;
    std::shared_ptr<DragViewDefinition> dragViewDefinition;
    engine::Ref<GameFramework::EC::Entity> subscribedEntity;
    engine::SubscriptionId initSubscription = 0;
};

}  // namespace Mechanics
