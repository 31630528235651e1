#pragma once
// EventHook<Args...>: what designers bind in data (a list of calls: target object, component type,
// method, optional constant argument) plus listeners added at run time. Invoking runs the
// bound calls first, in list order, then the run-time listeners with the event's arguments.
//
// A call is bound when its data is loaded: the component type and the method's callable are
// looked up by name once, and the component on the target once the target is resolved, so an
// invocation runs the method without looking anything up by name.
//
// A call's argument is either a constant or the answer of another bound call, asked at each
// invocation ({"argument": {"resultOf": {"target": ..., "component": ..., "method": ...}}}): the
// hat's throw goes at whatever the hat names as its target at that moment.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/HookArgument.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class SceneObject;
struct MethodInfo;
struct TypeInfo;

struct HookCall {
    Ref<SceneObject> target;
    /// The component type the call is for; nullptr for the object itself (SetActive).
    const TypeInfo* componentType = nullptr;
    /// The method as registered for `componentType` (shared, so it outlives a re-registration).
    std::shared_ptr<const MethodInfo> method;
    HookArgument argument;
    /// The component of the target the call runs on, and its method, bound when the target is
    /// resolved and bound again (by type) when that component is gone.
    Ref<Component> component;
    std::shared_ptr<const MethodInfo> boundMethod;
    /// Empty, or the one call whose answer is the argument (it replaces `argument`).
    std::vector<HookCall> argumentSource;

    /// "SceneObject" or the component type's name, and the method's name (for messages).
    const std::string& componentTypeName() const;
    const std::string& methodName() const;
};

/// Binds `call` to the first live component of its type on `object`; false when there is none.
bool bindHookCall(HookCall& call, SceneObject& object);
/// Runs one bound call; a missing target is skipped silently (it was destroyed), and so is a
/// call whose argument source's target is missing.
void invokeHookCall(HookCall& call);

template <class... Args>
class EventHook {
public:
    void invoke(Args... args) {
        // Index, not iterators: a call may edit the list (rare, but must not crash).
        for (size_t i = 0; i < calls_.size(); ++i) invokeHookCall(calls_[i]);
        listeners_.invoke(args...);
    }
    void operator()(Args... args) { invoke(args...); }

    SubscriptionId addListener(typename Delegate<Args...>::Callback callback) { return listeners_.add(std::move(callback)); }
    bool removeListener(SubscriptionId id) { return listeners_.remove(id); }
    void removeAllListeners() { listeners_.clear(); }

    /// True when nothing is bound and nobody listens.
    bool empty() const { return calls_.empty() && listeners_.empty(); }
    std::vector<HookCall>& calls() { return calls_; }
    const std::vector<HookCall>& calls() const { return calls_; }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<HookCall> calls_;
    Delegate<Args...> listeners_;
};

}  // namespace engine
