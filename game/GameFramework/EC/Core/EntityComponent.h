#pragma once
// Base of every component an Entity gathers. Subclasses fetch their siblings in OnInit through
// GetEntityComponent and keep them; OnUpdate runs on the tick chosen by updateMode, and only
// once the component is initialised and while its entity exists.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "GameFramework/EC/Core/UpdateMode.h"

namespace GameFramework::EC {

class Entity;

class EntityComponent : public engine::Component {
public:
    UpdateMode updateMode = UpdateMode::Normal;
    engine::EventHook<> onComponentInitComplete;

    /// Binds to the entity and initialises; called by the entity only, once.
    void Init(Entity* e);
    Entity* GetEntity() const;
    bool IsInitComplete() const { return isInitComplete; }

    template <class T>
    T* GetEntityComponent(bool add = false, bool warn = false) const;

    void onFrame() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;

protected:
    virtual void OnInit() = 0;
    /// `dt` in seconds: the frame time, or the physics step time for UpdateMode::Fixed.
    virtual void OnUpdate(float dt) = 0;

private:
    void tick(UpdateMode tickMode);

    engine::Ref<Entity> entity;
    bool isInitComplete = false;
};

}  // namespace GameFramework::EC

#include "GameFramework/EC/Core/Entity.h"

namespace GameFramework::EC {
template <class T>
T* EntityComponent::GetEntityComponent(bool add, bool warn) const {
    Entity* e = entity.get();
    return e ? e->GetEntityComponent<T>(add, warn) : nullptr;
}
}  // namespace GameFramework::EC
