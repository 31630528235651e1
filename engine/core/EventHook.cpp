#include "engine/core/EventHook.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const std::string& HookCall::componentTypeName() const {
    static const std::string sceneObject = "SceneObject";
    return componentType ? componentType->name : sceneObject;
}

const std::string& HookCall::methodName() const {
    static const std::string setActive = "SetActive", none;
    if (!componentType) return setActive;  // the only method of the object itself
    return method ? method->name : none;
}

bool bindHookCall(HookCall& call, SceneObject& object) {
    call.component.reset();
    call.boundMethod.reset();
    if (!call.componentType || !call.method) return false;
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const auto& c : object.components()) {
        if (c->isDestroyRequested()) continue;
        const TypeInfo* info = registry.typeOf(*c);
        if (!info || !info->derivesFrom(*call.componentType)) continue;
        call.component = Ref<Component>(c.get());
        // A subclass may register its own binding under the same name; it wins, as a virtual would.
        const MethodInfo* own = info == call.componentType ? nullptr : info->findMethod(call.method->name);
        if (own && own != call.componentType->findMethod(call.method->name))
            call.boundMethod = std::make_shared<const MethodInfo>(*own);
        else
            call.boundMethod = call.method;
        return true;
    }
    return false;
}

namespace {
/// The live component the call runs on, bound again by type when the bound one is gone; null
/// when its target or every component of its type is gone.
Component* liveComponent(HookCall& call) {
    SceneObject* target = call.target.get();
    if (!target || !call.componentType) return nullptr;
    Component* component = call.component.get();
    if (!component || component->isDestroyRequested() || &component->sceneObject() != target) {
        if (!bindHookCall(call, *target)) return nullptr;
        component = call.component.get();
    }
    return component;
}
}  // namespace

void invokeHookCall(HookCall& call) {
    SceneObject* target = call.target.get();
    if (!target) return;
    if (!call.componentType) {
        // The only method of the object itself, checked when the data was loaded.
        target->setActive(std::holds_alternative<bool>(call.argument) && std::get<bool>(call.argument));
        return;
    }
    Component* component = liveComponent(call);
    if (!component) return;
    if (call.argumentSource.empty()) {
        call.boundMethod->call(component, call.argument);
        return;
    }
    HookCall& source = call.argumentSource.front();
    Component* asked = liveComponent(source);
    if (!asked || !source.boundMethod->answer) return;
    call.boundMethod->call(component, source.boundMethod->answer(asked));
}

}  // namespace engine
