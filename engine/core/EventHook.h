#pragma once
// EventHook<Args...>: what designers bind in data (a list of calls: target object, component type,
// method name, optional constant argument) plus listeners added at run time. Invoking runs the
// bound calls first, in list order, then the run-time listeners with the event's arguments.

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/HookArgument.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct HookCall {
    Ref<SceneObject> target;
    std::string componentType;  // a registered component type, or "SceneObject" for the object itself
    std::string method;
    HookArgument argument;
};

/// Runs one bound call; a missing target is skipped silently (it was destroyed).
void invokeHookCall(const HookCall& call);

template <class... Args>
class EventHook {
public:
    void invoke(Args... args) {
        // Copy the count: a call may edit the list (rare, but must not crash).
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
