/*
 * Lends the view to a drag camera and gives it back on completion. Awake finds the camera manager
 * and the parent entity's input translation and subscribes to the entity's initialisation. Setup
 * validates the definition and attaches the camera, start swaps cameras, and completion swaps them
 * back. Input mode 0 is switched through SetDragInput, from the start or from the entity's
 * notification.
 */
#include "Mechanics/DragViewManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/LevelManager.h"
#include "Mechanics/LevelCameraManager.h"

namespace Mechanics {

std::optional<std::type_index> DragViewDefinition::GetManagerType() const { return std::type_index(typeid(DragViewManager)); }

GameFramework::InputFramework::InputManager* DragViewManager::InputManager() const { return inputManager.get(); }
GameFramework::EC::InputTranslationComponent* DragViewManager::Itm() const { return itm.get(); }
engine::camera::VirtualCamera* DragViewManager::OriginalVCam() const { return originalVCam.get(); }

// Null when no parent is set or the parent carries no Entity.
GameFramework::EC::Entity* DragViewManager::ParentEntity() const {
    engine::SceneObject* parent = dragViewCameraParent.get();
    return parent ? parent->getComponent<GameFramework::EC::Entity>() : nullptr;
}

void DragViewManager::OnAwake() {
    camManager = LevelCameraManager(world());
    if (engine::SceneObject* tagged = world().findWithTag("InputManager"))
        inputManager = tagged->getComponent<GameFramework::InputFramework::InputManager>();
    GameFramework::EC::Entity* entity = ParentEntity();
    // Without an entity there is nothing to subscribe to; the other methods look the parent up
    // again when they need it.
    if (!entity) return;
    itm = entity->GetEntityComponent<GameFramework::EC::InputTranslationComponent>();
    // The listener holds a Ref, so a notification that arrives after this manager is gone is
    // ignored.
    engine::Ref<DragViewManager> self(this);
    initSubscription = entity->onEntityInitComplete.addListener([self](GameFramework::EC::Entity*) {
        if (DragViewManager* manager = self.get()) manager->OnEntityInitComplete();
    });
    // Remembered separately because dragViewCameraParent is public and may be changed; the
    // listener has to be removed from the entity it was added to.
    subscribedEntity = entity;
}

void DragViewManager::onDestroy() {
    if (GameFramework::EC::Entity* entity = subscribedEntity.get()) entity->onEntityInitComplete.removeListener(initSubscription);
}

// Retries the lookup while the cached reference is empty, and may still return null.
GameFramework::EC::InputTranslationComponent* DragViewManager::Translation() {
    // The entity gathers its components in its own creation, which may come after ours.
    if (!itm)
        if (GameFramework::EC::Entity* entity = ParentEntity())
            itm = entity->GetEntityComponent<GameFramework::EC::InputTranslationComponent>();
    return itm.get();
}

void DragViewManager::OnEntityInitComplete() {
    // A notification before the start switches nothing on; OnStart then sees that the entity is
    // initialised and does it.
    if (isMechanicOngoing) SetDragInput(true);
}

void DragViewManager::SetDragInput(bool on) {
    GameFramework::EC::InputTranslationComponent* translation = Translation();
    if (!translation) {
        engine::log::warning("DragView has no input translation component on its dragViewCameraParent" + ObjectSuffix());
        return;
    }
    if (on)
        translation->ActivateMode(0);
    else
        translation->DeactivateMode(0);
}

bool DragViewManager::OnSetup() {
    // Kept with its concrete type because OnStart reads the camera from it.
    dragViewDefinition = std::dynamic_pointer_cast<DragViewDefinition>(mechanicDefinition);
    if (!dragViewDefinition) {
        engine::log::error("DragView received a definition that is no DragViewDefinition" + ObjectSuffix());
        return false;
    }
    engine::camera::VirtualCamera* camera = dragViewDefinition->dragViewCamera.get();
    engine::SceneObject* parent = dragViewCameraParent.get();
    // When both are missing, the message names the camera only.
    if (!camera || !parent) {
        engine::log::error(std::string("DragView needs ") + (camera ? "a dragViewCameraParent" : "a dragViewCamera") +
                           ObjectSuffix());
        return false;
    }
    // Done after all checks, so a failed setup leaves the camera under its old parent.
    camera->transform().setParent(&parent->transform(), true);
    return true;
}

void DragViewManager::OnStart() {
    // Second chance for a camera manager that was not found in OnAwake.
    if (!camManager) camManager = LevelCameraManager(world());
    GameFramework::CameraManager* cameras = camManager.get();
    if (cameras) {
        // Must be read before the focus changes, or the drag camera itself would be remembered as
        // the one to return to.
        originalVCam = cameras->CurrentCamera();
        cameras->FocusOnCamera(dragViewDefinition->dragViewCamera.get());
    } else {
        // Only a warning: the mechanic still starts and drag input can still go on, but the view
        // stays where it is.
        engine::log::warning("DragView has no camera manager to hand the view over" + ObjectSuffix());
    }
    // An entity initialised before the start has sent its notification already.
    GameFramework::EC::Entity* entity = ParentEntity();
    if (entity && entity->IsEntityInitialized()) SetDragInput(true);
}

// The view goes back only if both the manager and the remembered camera still exist; the input
// mode is switched off in either case.
void DragViewManager::OnComplete() {
    if (GameFramework::CameraManager* cameras = camManager.get())
        if (engine::camera::VirtualCamera* original = originalVCam.get()) cameras->FocusOnCamera(original);
    SetDragInput(false);
}

}  // namespace Mechanics
