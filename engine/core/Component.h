#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, as the world drives it:
//   onCreate      once, when the object is first active in the hierarchy (at instantiation for
//                 active objects), even when the component itself is disabled
//   onEnable      each time the component becomes enabled on an active object
//   onStart       once, before the component's first frame, only while enabled
//   onPhysicsStep every fixed physics step (Time::fixedDeltaTime, scaled)
//   onFrame       every frame
//   onAfterFrame  every frame, after every onFrame and the frame's routines
//   onDisable     each time it stops being enabled and active
//   onDestroy     once, at the end of the frame in which it (or its object) was destroyed
// Tick hooks run only for started, enabled components on active objects. Hooks are public so
// the world can tell at attachment which ones a type overrides and skip the others.

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;        // physics facility
struct Collision;      // physics facility
class DebugGui;        // ui facility

// TickDebugGui is not a tick: it lists the component for the debug-button pass, so that pass
// visits the few components that draw buttons instead of walking the world every frame.
enum TickBits : uint16_t { TickFrame = 1, TickPhysics = 2, TickAfterFrame = 4, TickDebugGui = 8, TickAll = 15 };
// Contact hooks a type overrides, in the same mask: contacts are delivered only to components
// that listen for them, so a type with none costs nothing per contact.
enum ContactBits : uint16_t {
    ContactTriggerEnter = 16,
    ContactTriggerStay = 32,
    ContactTriggerExit = 64,
    ContactCollisionEnter = 128,
    ContactCollisionStay = 256,
    ContactCollisionExit = 512,
    ContactAll = 1008,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onAfterFrame() {}
    virtual void onDestroy() {}
    // Contacts, delivered in the physics step to the components of both objects.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    /// Immediate-mode pass for debug buttons.
    virtual void onDebugGui(DebugGui&) {}

    // Timed routines owned by this component: they end when it is destroyed or its object
    // becomes inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    /// Which tick hooks, onDebugGui and contact hooks type T (or a base between it and
    /// Component) overrides: TickBits | ContactBits.
    template <class T>
    static constexpr uint16_t tickMaskOf() {
        using TriggerHook = void (Component::*)(Collider&);
        using CollisionHook = void (Component::*)(const Collision&);
        uint16_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) mask |= TickFrame;
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) mask |= TickPhysics;
        if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>) mask |= TickAfterFrame;
        if constexpr (!std::is_same_v<decltype(&T::onDebugGui), void (Component::*)(DebugGui&)>) mask |= TickDebugGui;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook>) mask |= ContactTriggerEnter;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), TriggerHook>) mask |= ContactTriggerStay;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>) mask |= ContactTriggerExit;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook>) mask |= ContactCollisionEnter;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), CollisionHook>) mask |= ContactCollisionStay;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>) mask |= ContactCollisionExit;
        return mask;
    }

    /// Set before the component is attached (its object takes the contact bits in then).
    static void setTickMask(Component& c, uint16_t mask) { c.tickMask_ = mask; }
    /// The hooks this component's type overrides (all of them when it was attached untyped).
    uint16_t overriddenHooks() const { return tickMask_; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;  // set at attachment; the owner outlives its components
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledHookCalled_ = false;  // onEnable ran and onDisable has not yet
    bool startPending_ = false;
    uint16_t tickMask_ = uint16_t(TickAll) | uint16_t(ContactAll);
    int32_t tickSlot_[4] = {-1, -1, -1, -1};  // positions in the world's tick lists and debug-button list
};

}  // namespace engine

// Users of Component always get SceneObject too (it defines Component::getComponent).
#include "engine/core/SceneObject.h"
