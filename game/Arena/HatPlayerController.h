#pragma once
// The controller on the player's fighter in the arena. The player steers through the input
// translation component and attacks through bindings to the PropComponent (UseProp /
// UnuseProp); this controller adds the stamina gauge on the worn hat, the "Wounded" animator
// bool, losing control on death, tumbling off the arena with its last velocity, the player's
// name ("playerName") and the character skin ("playerSkinIdx"), both kept in the save file.
//
// Skins: playerSkinGOs are alternative models, children of the fighter's object; index 0 is
// the model active in the template. Switching moves the chosen model to the first place among
// its siblings, rebinds the animator to it, takes the prop equip location from its first
// descendant "HatEquipLocation" and its second child as the only visual object. A saved skin 0
// leaves the template untouched; choosing the active skin again writes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "Arena/MaterialChanger.h"
#include "engine/core/Ref.h"
#include "GameFramework/IdleArcadeController.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
class InputTranslationComponent;
class LifeComponent;
class MovementComponent;
class Prop;
class PropComponent;
class VisualComponent;
}  // namespace GameFramework::EC

class PlayerNameField;

/// Health fraction (of the initial health) below which a fighter shows as "Wounded".
inline constexpr float kWoundedHealthFraction = 0.3f;

/// Shared by the player's and the opponents' fighters, every frame: the worn hat's stamina
/// gauge (Hat::ShowStaminaOnGauge) when the equipped prop is a hat, and the animator bool
/// "Wounded" = health / initial health < 0.3 (hat or not). Missing components are skipped.
void ShowWornHatAndWounds(const GameFramework::EC::PropComponent* props,
                          GameFramework::EC::AnimationComponent* animation,
                          const GameFramework::EC::LifeComponent* life);

class HatPlayerController : public GameFramework::IdleArcadeController {
public:
    static constexpr const char* kNameKey = "playerName";
    static constexpr const char* kSkinKey = "playerSkinIdx";
    static constexpr const char* kDefaultName = "Player";

    // ---- designer data
    engine::Ref<MaterialChanger> mChanger;  ///< kept for the template (MChanger); the gauge is the hat's own
    engine::Ref<engine::Rigidbody> rb;
    /// The collider opponents target; switched off when the fighter falls out.
    engine::Ref<engine::Collider> targetCollider;
    engine::Ref<GameFramework::EC::LifeComponent> lifeComponent;
    engine::Ref<GameFramework::EC::InputTranslationComponent> inputTranslationComponent;
    engine::Ref<PlayerNameField> playerNameField;
    std::vector<engine::Ref<engine::SceneObject>> playerSkinGOs;

    // ---- state
    int32_t playerSkinIdx = 0;  ///< index into playerSkinGOs; from the save file

    MaterialChanger* MChanger() const { return mChanger.get(); }
    void SetMChanger(MaterialChanger* changer) { mChanger = changer; }

    /// Switches the character model (bound to the skin buttons) and saves the choice.
    void SetPlayerSkin(int idx);
    /// Listener on the name field's onType: stores "playerName" and writes the save file.
    void OnPlayerNameChanged(const std::string& newName);
    /// Listener on the PropComponent's onUseProp.
    void OnUseHat(GameFramework::EC::Prop* p);
    /// Listener on the life component's death: control is taken away; with a causer the body
    /// also stays where it died (kinematic).
    void OnDeath(GameFramework::EC::Entity* died, engine::SceneObject* deathCauser);
    /// Listener on the movement component's onFallOut: tumbles off with the last velocity.
    void OnFallOut();

    void onCreate() override;
    /// The saved name and skin (the save file is read by then in every scene).
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    /// SetPlayerSkin's switch without the save; false (logged) for an index outside the list.
    bool ApplySkin(int idx);
    void HookListeners();
    void LoadName();

    engine::Ref<GameFramework::EC::MovementComponent> movementComponent;
    engine::Ref<GameFramework::EC::PropComponent> propComponent;
    engine::Ref<GameFramework::EC::VisualComponent> visualComponent;
    engine::SubscriptionId dieSubscription = 0;
};
