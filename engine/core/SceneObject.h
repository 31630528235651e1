#pragma once
// A node of a scene: name, tag, layer, activation, a transform and components in attachment order.
// Scene objects are created and destroyed only through the World; hold them through Ref<SceneObject>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CachedCast.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    /// "/Root/Child/Object": the object's place in its scene, for log lines that must name it.
    std::string path() const;
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }  // 0..31
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation reaches the whole subtree: components of objects that become active in the
    /// hierarchy are created (first time) and enabled; those that become inactive are disabled.
    void setActive(bool active);

    /// Attaches a new component. On an active object its creation and enable hooks run at once;
    /// its start hook runs before its first frame.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Component::setTickMask(*raw, Component::tickMaskOf<T>());
        attach(std::move(component));
        return raw;
    }
    /// Attaches an already built component (data loading); unless its hook mask was set (see
    /// Component::setTickMask), every tick and contact hook is assumed overridden.
    Component* attach(std::unique_ptr<Component> component);

    /// First component that is a T (T or derived), in attachment order, skipping destroyed ones.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = cachedCast<T>(c.get()); t && !c->isDestroyRequested()) return t;
        return nullptr;
    }
    /// First component whose most derived type is exactly T.
    template <class T>
    T* getComponentExact() const {
        for (const auto& c : components_)
            if (typeid(*c) == typeid(T) && !c->isDestroyRequested()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = cachedCast<T>(c.get()); t && !c->isDestroyRequested()) out.push_back(t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    /// This object first, then its subtree depth-first; inactive objects only with `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->sceneObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (Transform* child : transform_.children())
            child->sceneObject().getComponentsInChildren(out, includeInactive);
    }
    /// This object first, then each ancestor.
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->sceneObject().getComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// ContactBits of every component ever attached here: no bit, no component that listens.
    /// A component that leaves keeps its bits set (a stale bit costs a look, never a call).
    uint16_t contactHooks() const { return contactHooks_; }
    bool keptAcrossLoads() const;

private:
    friend class World;
    friend class Transform;
    void refreshActiveInHierarchy(bool parentActive);

    World& world_;
    Scene* scene_ = nullptr;
    // The scene whose root list holds this object (null for a child). Kept by the world so that
    // placing a root finds its scene without searching every root list.
    Scene* listedIn_ = nullptr;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world once the object is placed
    std::vector<std::unique_ptr<Component>> components_;
    uint16_t contactHooks_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
