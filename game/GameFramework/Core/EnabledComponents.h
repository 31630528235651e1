#pragma once
// The enabled components of one type in a world, in the order they were enabled, so that a
// frequent "nearest X" question reads a short list instead of walking every object. A type
// joins from its onEnable and leaves from its onDisable (which also runs when it is destroyed),
// so the list never holds a disabled, inactive or freed component.

#include <algorithm>
#include <vector>

#include "GameFramework/Core/GameContext.h"

namespace GameFramework {

template <class T>
class EnabledComponents final : public GameContext::ModuleState {
public:
    static EnabledComponents& Of(engine::World& world) { return GameContext::Of(world).Module<EnabledComponents>(); }

    void Add(T& component) { items_.push_back(&component); }
    void Remove(T& component) {
        const auto it = std::find(items_.begin(), items_.end(), &component);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace GameFramework
