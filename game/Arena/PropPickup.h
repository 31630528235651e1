#pragma once
// A pickup on the floor that holds a prop (in the arena a hat) and hands it to the first fighter
// that touches it, at once or after standing on it for propPickupTime.
//
// States: idle (no picker) -> picking (timer running, progress shown) -> picked (prop equipped,
// pickup destroyed at the end of the frame); a cancelled pick returns to idle and a new pick
// starts from 0. Once picked, contacts are ignored.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
class Collider;
}  // namespace engine
namespace engine::ui {
class UiImage;
}
namespace GameFramework::EC {
class Entity;
class Prop;
}  // namespace GameFramework::EC

enum class PropInstantiationType : int32_t { SetReference = 0, InstantiateRandomFromList = 1 };
enum class PropPickupType : int32_t { PickupImmediate = 0, PickupTimer = 1 };

class PropPickup : public engine::Component {
public:
    // ---- designer data
    PropInstantiationType propInstantiationType = PropInstantiationType::SetReference;
    /// The prop handed over: set in data, or created by SpawnProp.
    engine::Ref<GameFramework::EC::Prop> prop;
    /// Candidates for InstantiateRandomFromList.
    std::vector<std::shared_ptr<const engine::Template>> propPrefabsList;
    glm::vec3 propRotationOffset{0.0f};  ///< degrees, applied after the pickup's rotation
    bool spawnOnAwake = false;
    /// Avoid the list index used by the previous creation of any pickup.
    bool preventFromSpawningSameTwice = false;
    PropPickupType propPickupType = PropPickupType::PickupImmediate;
    float propPickupTime = 0.5f;  ///< seconds of standing, PickupTimer only, > 0
    /// Shown while someone is picking.
    engine::Ref<engine::SceneObject> pickProgressCanvas;
    /// Filled from 0 to 1 while picking.
    engine::Ref<engine::ui::UiImage> pickProgressImage;
    /// A second fighter cancels the current pick instead of joining or taking over.
    bool disallowMultiplePickers = false;
    /// The player is not displaced by opponents, see TakesOver().
    bool givePlayerPickupPreference = false;

    // ---- state
    float propPickupTimer = 0.0f;  ///< seconds stood so far
    bool isBeingPicked = false;
    engine::Ref<GameFramework::EC::Entity> currentPicker;
    bool picked = false;
    /// Invoked on a successful pick, before the prop is equipped.
    engine::EventHook<PropPickup*> onPickup;

    /// List index of the previous creation, shared by every pickup; -1 before the first.
    /// The current world's last drawn list index (GameContext.h), -1 before the first draw.
    static int32_t& lastPropListInstantiationIdx();

    // ---- properties
    const std::vector<std::shared_ptr<const engine::Template>>& PropPrefabsList() const { return propPrefabsList; }
    void SetPropPrefabsList(std::vector<std::shared_ptr<const engine::Template>> list) { propPrefabsList = std::move(list); }
    GameFramework::EC::Prop* GetProp() const;
    bool IsBeingPicked() const { return isBeingPicked; }
    bool IsPicked() const { return picked; }
    GameFramework::EC::Entity* CurrentPicker() const;

    // ---- operations
    /// Creates the prop from the list as a child of the pickup (InstantiateRandomFromList only).
    void SpawnProp();
    virtual void StartPropPickup(GameFramework::EC::Entity* picker);
    virtual void EndPropPickup(bool success);

    void onCreate() override;
    /// Enabled pickups are listed in EnabledComponents<PropPickup>, for the opponents' search.
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    /// Whether `newcomer` replaces the fighter picking now (PickupTimer, someone picking).
    bool TakesOver(GameFramework::EC::Entity& newcomer, GameFramework::EC::Entity& current) const;
    /// The entering or leaving fighter, or null when the contact is to be ignored.
    GameFramework::EC::Entity* PickerOf(engine::Collider& other) const;
    void ShowProgress(bool shown);
    int DrawListIndex();
};
