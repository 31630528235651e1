#pragma once
// The entity component that holds an entity's one equipped prop: it attaches the prop at
// propEquipLocation, forwards use and unuse, and unequips (or destroys) it when the entity dies.
// A prop preset in data is equipped when the component is created.
//
// Re-equipping the prop that is already equipped changes nothing (it is neither unequipped nor
// destroyed, and no event fires).

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Props/PropEntityDeathMode.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::EC {

class LifeComponent;
class Prop;

class PropComponent : public EntityComponent {
public:
    // ---- designer data
    /// The equipped prop; one set in data is equipped at creation.
    engine::Ref<Prop> equippedProp;
    /// Where props are attached on the entity.
    engine::Ref<engine::SceneObject> propEquipLocation;
    bool startUseAfterEquip = false;
    PropEntityDeathMode propEntityDeathMode = PropEntityDeathMode::UnequipOnDeath;
    bool destroyPropOnUnequip = false;
    engine::EventHook<Prop*> onEquipProp;
    engine::EventHook<Prop*> onUnequipProp;
    engine::EventHook<Prop*> onUseProp;
    engine::EventHook<Prop*> onUnuseProp;

    /// Equips `p` (or, when null, the prop already held); with `unequipPrevious` the current one
    /// is unequipped first and its use state handed on.
    virtual void EquipProp(Prop* p, bool unequipPrevious);
    virtual void UnequipProp();
    virtual void UseProp();
    virtual void UnuseProp();

    Prop* GetProp() const { return equippedProp.get(); }
    /// Equips `p`, unequipping the previous prop.
    void SetProp(Prop* p) { EquipProp(p, true); }
    engine::SceneObject* PropEquipLocation() const { return propEquipLocation.get(); }
    void SetPropEquipLocation(engine::SceneObject* location) { propEquipLocation = location; }
    engine::SceneObject* GetPropEquipLocation() const { return propEquipLocation.get(); }
    bool StartUseAfterEquip() const { return startUseAfterEquip; }
    void SetStartUseAfterEquip(bool value) { startUseAfterEquip = value; }

    void onCreate() override;
    void onDestroy() override;

protected:
    void OnInit() override;
    void OnUpdate(float) override {}

private:
    void OnDie();

    engine::Ref<LifeComponent> lifeComponent;
    engine::SubscriptionId dieSubscription = 0;
};

}  // namespace GameFramework::EC
