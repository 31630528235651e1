#include "engine/core/DebugGui.h"

#include "engine/core/World.h"

namespace engine {

void runDebugGui(World& world, DebugGui& gui) {
    // Reused every frame: the pass runs each frame while debug tools are on (per thread: one world
    // per thread).
    thread_local std::vector<Ref<Component>> components;
    components.clear();
    world.forEachObject(false, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled()) components.emplace_back(c.get());
        return true;
    });
    for (const auto& ref : components)
        if (Component* c = ref.get()) c->onDebugGui(gui);
}

}  // namespace engine
