/*
 * Lets a fighter collect a prop by touching the pickup or by standing in its trigger for a while.
 * Trigger contacts choose the picker, onFrame runs the timer, and both routes finish in
 * EndPropPickup, which equips the prop and destroys the pickup. The prop is either set in data or
 * created from a template list, where the last index used is shared between pickups. The picked
 * flag closes the pickup to further contacts.
 */
#include "Arena/PropPickup.h"

#include "GameFramework/Core/GameContext.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "GameFramework/Core/EnabledComponents.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"

using GameFramework::EC::Entity;
using GameFramework::EC::PropComponent;

namespace {
// Kept in the game context instead of in a pickup, so that one pickup can avoid the index another
// one used. The start value -1 matches no index, so the first draw is never shifted.
struct PropPickupState final : GameFramework::GameContext::ModuleState {
    int32_t lastPropListInstantiationIdx = -1;
};
}  // namespace

int32_t& PropPickup::lastPropListInstantiationIdx() {
    return GameFramework::GameContext::Current().Module<PropPickupState>().lastPropListInstantiationIdx;
}

GameFramework::EC::Prop* PropPickup::GetProp() const { return prop.get(); }
Entity* PropPickup::CurrentPicker() const { return currentPicker.get(); }

void PropPickup::onCreate() {
    // A referenced prop is only checked here; the pickup still works as a trigger without one, but
    // hands nothing over.
    if (propInstantiationType == PropInstantiationType::SetReference) {
        if (!prop) engine::log::error("Invalid prop provided in PropPickup even when Prop Instantiation type was SetReference!");
    } else if (spawnOnAwake) {
        SpawnProp();
    }
}

void PropPickup::onEnable() { GameFramework::EnabledComponents<PropPickup>::Of(world()).Add(*this); }

void PropPickup::onDisable() { GameFramework::EnabledComponents<PropPickup>::Of(world()).Remove(*this); }

int PropPickup::DrawListIndex() {
    const int count = static_cast<int>(propPrefabsList.size());
    int idx = world().random().range(0, count);
    // A repeat moves on to the next entry and wraps at the end: with 3 entries and 2 used last, a
    // draw of 2 becomes (2 + 1) % 3 = 0. With a single entry a repeat can't be avoided, so it is
    // kept.
    if (preventFromSpawningSameTwice && count > 1 && idx == lastPropListInstantiationIdx()) idx = (idx + 1) % count;
    return idx;
}

void PropPickup::SpawnProp() {
    if (propInstantiationType != PropInstantiationType::InstantiateRandomFromList) {
        engine::log::error("Cannot Spawn Prop as Prop Instantiation Type is set to Reference!");
        return;
    }
    if (propPrefabsList.empty()) {
        engine::log::error("Invalid prop prefab list provided in PropPickup even when Prop Instantiation type was "
                           "InstantiateRandomFromList!");
        return;
    }
    const int idx = DrawListIndex();
    const std::shared_ptr<const engine::Template>& tmpl = propPrefabsList[static_cast<size_t>(idx)];
    if (!tmpl) {
        engine::log::error("Entry " + std::to_string(idx) + " of the prop prefab list of PropPickup " +
                           sceneObject().name() + " is empty!");
        return;
    }
    // The offset is multiplied on the right, so it turns the prop about the pickup's own axes, not
    // the world's.
    const glm::quat rotation =
        transform().rotation() * GameFramework::EC::MovementMath::FromEulerDegrees(propRotationOffset);
    engine::SceneObject* created = world().instantiate(*tmpl, transform().position(), rotation, &transform());
    if (!created) return;  // broken template: logged by the instantiation
    prop = created->getComponent<GameFramework::EC::Prop>();
    if (!prop)
        engine::log::error("The template " + tmpl->path() + " in the prop prefab list of PropPickup " +
                           sceneObject().name() + " holds no Prop!");
    // Reached only after an object was created, so an empty entry or a broken template leaves the
    // previous index in force.
    lastPropListInstantiationIdx() = idx;
}

// ---- picking --------------------------------------------------------------------------------

Entity* PropPickup::PickerOf(engine::Collider& other) const {
    // Trigger colliders are left out so that only a fighter's solid body counts, and an entity
    // without a PropComponent could not wear the prop.
    if (other.isTrigger || picked) return nullptr;
    Entity* entity = other.sceneObject().getComponent<Entity>();
    return entity && entity->GetEntityComponent<PropComponent>() ? entity : nullptr;
}

// Between two opponents the newcomer wins, and an opponent never displaces the player. A player
// displaces the current picker unless the player already wears a prop and that picker wears none.
bool PropPickup::TakesOver(Entity& newcomer, Entity& current) const {
    const bool newcomerIsPlayer = newcomer.sceneObject().compareTag("Player");
    const bool currentIsPlayer = current.sceneObject().compareTag("Player");
    if (!newcomerIsPlayer) return !currentIsPlayer;
    const auto wears = [](Entity& e) {
        PropComponent* props = e.GetEntityComponent<PropComponent>();
        return props && props->GetProp();
    };
    // The player does not snatch a hat from a bare-headed opponent while wearing one.
    return !(wears(newcomer) && !wears(current));
}

void PropPickup::onTriggerEnter(engine::Collider& other) {
    Entity* picker = PickerOf(other);
    if (!picker) return;
    if (propPickupType == PropPickupType::PickupImmediate) {
        // Runs the same start and end as a timed pick, so overrides of these virtual methods see
        // both kinds.
        StartPropPickup(picker);
        EndPropPickup(true);
        return;
    }
    Entity* current = currentPicker.get();
    // If the current picker no longer exists, the newcomer simply starts a fresh pick below.
    if (isBeingPicked && current) {
        if (current == picker) return;
        if (disallowMultiplePickers) {
            // Neither fighter is picking afterwards. Since a pick starts on an enter contact, one
            // of them has to step out and in again.
            EndPropPickup(false);
            return;
        }
        if (givePlayerPickupPreference && !TakesOver(*picker, *current)) return;
    }
    // On a takeover this overwrites the picker and sets the timer back to 0; the displaced
    // fighter's pick gets no EndPropPickup call.
    StartPropPickup(picker);
}

void PropPickup::onTriggerExit(engine::Collider& other) {
    if (other.isTrigger || picked || propPickupType == PropPickupType::PickupImmediate) return;
    Entity* leaving = other.sceneObject().getComponent<Entity>();
    // Only the current picker's exit cancels, so a displaced or refused fighter can walk off
    // without disturbing the pick.
    if (leaving && leaving == currentPicker.get()) EndPropPickup(false);
}

void PropPickup::onFrame() {
    if (!isBeingPicked) return;
    // The reference reads as empty once the fighter is gone, which would otherwise leave the timer
    // running for no one.
    if (!currentPicker) {
        EndPropPickup(false);
        return;
    }
    propPickupTimer += world().time().deltaTime;
    // At 0.125 s of 0.5 s the image is a quarter full. A time of 0 would divide by zero, so it
    // counts as full.
    if (engine::ui::UiImage* image = pickProgressImage.get())
        image->setFillAmount(propPickupTime > 0.0f ? propPickupTimer / propPickupTime : 1.0f);
    if (propPickupTimer >= propPickupTime) EndPropPickup(true);
}

void PropPickup::StartPropPickup(Entity* picker) {
    currentPicker = picker;
    isBeingPicked = true;
    propPickupTimer = 0.0f;
    if (engine::ui::UiImage* image = pickProgressImage.get()) image->setFillAmount(0.0f);
    ShowProgress(true);
}

void PropPickup::EndPropPickup(bool success) {
    Entity* picker = currentPicker.get();
    // A pick whose picker is gone hands nothing over, so the pickup stays available.
    picked = success && picker;
    if (picked) {
        // The prop is read after this hook, so a listener can still replace it before it is
        // equipped.
        onPickup.invoke(this);
        if (PropComponent* props = picker->GetEntityComponent<PropComponent>())
            if (GameFramework::EC::Prop* p = prop.get()) props->EquipProp(p, true);
        // Removal waits for the end of the frame, so the resets below still work on a live object.
        // The pickup is used up even if there was no prop to equip.
        world().destroy(&sceneObject());
    }
    currentPicker.reset();
    isBeingPicked = false;
    ShowProgress(false);
}

void PropPickup::ShowProgress(bool shown) {
    if (engine::SceneObject* canvas = pickProgressCanvas.get()) canvas->setActive(shown);
}
