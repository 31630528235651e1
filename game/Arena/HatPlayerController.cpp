/*
 * Connects the player's fighter to its sibling components, its name field and the save file.
 * Creation fetches the components and subscribes to falling out, death and hat use; the start then
 * restores the saved name and skin. After that the gauge and the wounded state are refreshed every
 * frame, while the rest of the work happens in the callbacks. Skin changes made in play and skins
 * restored from the save share one switching routine, and only the former write the file.
 */
#include "Arena/HatPlayerController.h"

#include <string>

#include "Arena/Hat.h"
#include "Arena/MaterialChanger.h"
#include "Arena/PlayerNameField.h"
#include "Arena/TelekinesisHat.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"
#include "GameFramework/SaveManager.h"

using namespace GameFramework;
using namespace GameFramework::EC;

void ShowWornHatAndWounds(const PropComponent* props, AnimationComponent* animation, const LifeComponent* life) {
    // The gauge comes before the early return, so it is drawn even for a fighter without an
    // animation or life component.
    if (const Hat* hat = props ? dynamic_cast<const Hat*>(props->GetProp()) : nullptr) hat->ShowStaminaOnGauge();
    if (!animation || !life) return;
    const float initial = life->MaximumHealth();
    // Testing the maximum first avoids a division by zero and counts such a fighter as not
    // wounded. The comparison is strict: 30 of 100 health is not wounded, 29 of 100 is.
    const bool wounded = initial > 0.0f && life->Health() / initial < kWoundedHealthFraction;
    animation->TransitionVariableBool("Wounded", wounded);
}

namespace {
// The saved value can hold one of several types; one that is not an int32_t yields the default
// instead of an error.
int32_t SavedInt(const char* key, int32_t def) {
    const SaveValue value = SaveManager::HandleSave(key, def);
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    return def;
}
std::string SavedString(const char* key, const std::string& def) {
    const SaveValue value = SaveManager::HandleSave(key, def);
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    return def;
}
}  // namespace

void HatPlayerController::onCreate() {
    IdleArcadeController::onCreate();
    // On the fighter's own object: the entity may gather its components after this hook.
    engine::SceneObject& self = sceneObject();
    propComponent = self.getComponent<PropComponent>();
    visualComponent = self.getComponent<VisualComponent>();
    // An animation or life component that is already set is kept; the other three references are
    // always taken from this object. HookListeners has to follow these lookups, because it skips
    // any component whose reference is still null.
    if (!animationComponent.get()) animationComponent = self.getComponent<AnimationComponent>();
    movementComponent = self.getComponent<MovementComponent>();
    if (!lifeComponent.get()) lifeComponent = self.getComponent<LifeComponent>();
    HookListeners();
}

void HatPlayerController::onStart() {
    IdleArcadeController::onStart();
    // Read before the first frame rather than at creation: the save manager of the scene may be
    // created after the player, and the name field's own set-up runs after its parent's.
    LoadName();
    const int32_t saved = SavedInt(kSkinKey, 0);
    // Skin 0 is the template's own model: nothing to change.
    if (saved != 0) ApplySkin(saved);
}

// The callbacks capture a Ref instead of the bare pointer, so one that fires after this controller
// is gone finds null and does nothing. Only the death subscription's id is kept, for removal in
// onDestroy.
void HatPlayerController::HookListeners() {
    const engine::Ref<HatPlayerController> self(this);
    if (MovementComponent* movement = movementComponent.get())
        movement->onFallOut.addListener([self] {
            if (HatPlayerController* c = self.get()) c->OnFallOut();
        });
    if (LifeComponent* life = lifeComponent.get())
        dieSubscription = life->onDieDelegate.add([self](Entity* died, engine::SceneObject* causer) {
            if (HatPlayerController* c = self.get()) c->OnDeath(died, causer);
        });
    if (PropComponent* props = propComponent.get())
        props->onUseProp.addListener([self](Prop* p) {
            if (HatPlayerController* c = self.get()) c->OnUseHat(p);
        });
}

void HatPlayerController::LoadName() {
    PlayerNameField* field = playerNameField.get();
    if (!field) return;
    // The field is filled before the listener is added, so nothing this call triggers can reach
    // OnPlayerNameChanged and write the save.
    field->SetField(SavedString(kNameKey, kDefaultName));
    const engine::Ref<HatPlayerController> self(this);
    field->onType.addListener([self](const std::string& newName) {
        if (HatPlayerController* c = self.get()) c->OnPlayerNameChanged(newName);
    });
}

void HatPlayerController::onDestroy() {
    if (LifeComponent* life = lifeComponent.get()) life->onDieDelegate.remove(dieSubscription);
    IdleArcadeController::onDestroy();
}

// ---- skins and name

void HatPlayerController::SetPlayerSkin(int idx) {
    if (idx == playerSkinIdx) return;
    // A refused index returns before the save, so the file only ever receives the index of a skin
    // that was really applied.
    if (!ApplySkin(idx)) return;
    SaveManager::Set(kSkinKey, int32_t{playerSkinIdx});
    SaveManager::Save();
}

// The requested skin is checked before anything changes, so a false result leaves the old model
// fully in place. The steps after the switch depend on the new model already being the first
// child.
bool HatPlayerController::ApplySkin(int idx) {
    const int count = static_cast<int>(playerSkinGOs.size());
    // With three skins, indices -1 and 3 both give null, as does an empty slot within the list;
    // all are refused alike.
    engine::SceneObject* next = idx >= 0 && idx < count ? playerSkinGOs[idx].get() : nullptr;
    if (!next) {
        engine::log::error("Invalid skin index " + std::to_string(idx) + " (" + std::to_string(count) +
                           " skins) in SetPlayerSkin of HatPlayerController on " + sceneObject().name() + ".");
        return false;
    }
    // playerSkinIdx is checked against the list too, since it could lie outside it, for example
    // when its value was set elsewhere.
    if (playerSkinIdx >= 0 && playerSkinIdx < count)
        if (engine::SceneObject* current = playerSkinGOs[playerSkinIdx].get()) current->setActive(false);
    playerSkinIdx = idx;
    next->setActive(true);
    // Has to come before the lookup of child 0 below, which would otherwise search the previous
    // model for the equip location.
    next->transform().setAsFirstSibling();
    if (auto* animator = sceneObject().getComponent<engine::anim::Animator>()) animator->rebind();
    if (PropComponent* props = propComponent.get()) {
        engine::Transform* model = transform().child(0);
        engine::Transform* location = model ? model->findRecursive("HatEquipLocation") : nullptr;
        // Called even when the model has no such descendant, in which case null is passed.
        props->SetPropEquipLocation(location ? &location->sceneObject() : nullptr);
    }
    if (VisualComponent* visuals = visualComponent.get()) {
        // The old entries are cleared first, so a model with fewer than two children ends up with
        // no visual object rather than the hidden model's.
        visuals->ClearVisualGOs();
        if (engine::Transform* shape = next->transform().child(1)) visuals->AddVisualGO(&shape->sceneObject());
    }
    return true;
}

void HatPlayerController::OnPlayerNameChanged(const std::string& newName) {
    // The name is stored exactly as received, an empty one included, and the file is written on
    // each notification.
    SaveManager::Set(kNameKey, newName);
    SaveManager::Save();
}

// ---- per tick

void HatPlayerController::onFrame() {
    IdleArcadeController::onFrame();
    ShowWornHatAndWounds(propComponent.get(), animationComponent.get(), lifeComponent.get());
}

void HatPlayerController::onPhysicsStep() {
    IdleArcadeController::onPhysicsStep();
    // Collisions never spin the fighter.
    if (engine::Rigidbody* body = rb.get()) body->setAngularVelocity(glm::vec3(0.0f));
}

// ---- reactions

void HatPlayerController::OnUseHat(Prop* p) {
    // Only a telekinesis hat reacts: its pull zone notices the throwables already inside it.
    if (auto* telekinesis = dynamic_cast<TelekinesisHat*>(p)) telekinesis->ResetTrigger();
}

void HatPlayerController::OnDeath(Entity*, engine::SceneObject* deathCauser) {
    // Input is taken away whatever the cause of death; the steps after the causer check are not.
    if (InputTranslationComponent* input = inputTranslationComponent.get()) {
        input->DeactivateMode(0);
        input->setEnabled(false);
    }
    // Without a causer the movement is not ended here and the body does not become kinematic, so
    // it stays under physics.
    if (!deathCauser) return;
    if (MovementComponent* movement = movementComponent.get()) movement->EndMove();
    if (engine::Rigidbody* body = rb.get()) body->setKinematic(true);
}

void HatPlayerController::OnFallOut() {
    MovementComponent* movement = movementComponent.get();
    glm::vec3 velocity(0.0f);
    if (movement) {
        // The velocity is read before the move is ended and the component disabled, so it is that
        // of the move in progress. It stays zero when there is no directional mode.
        if (auto* directional = movement->GetMovementMode<DirectionalMovementMode>(true))
            velocity = directional->CurrentVelocity();
        movement->EndMove();
        movement->setEnabled(false);
    }
    // The collider goes first: switching a body's collider rebuilds the body at rest, which
    // would drop the velocity given to it.
    if (engine::Collider* target = targetCollider.get()) target->setEnabled(false);
    if (engine::Rigidbody* body = rb.get()) {
        // Default constraints replace the ones used while walking, which lets the body tumble; the
        // velocity is given last.
        body->setConstraints(engine::RigidbodyConstraints{});
        body->setVelocity(velocity);
    }
}
