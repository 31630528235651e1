/*
 * Keeps an ordered receiver list that handlers may change while it is being walked. Remove blanks
 * an entry, and the depth counter and flag it shares with Dispatch decide when blanks are erased.
 */
#include "GameFramework/Core/InputReceivers.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/Core/IInputEvent.h"

namespace GameFramework::InputFramework {

InputReceivers::InputReceivers() { entries_.reserve(16); }

void InputReceivers::Add(const engine::Component& component, IInputEvent& receiver) {
    const engine::ObjectId id = component.id();
    for (const Entry& e : entries_)
        if (e.component == id) return;
    entries_.push_back({id, &receiver});
}

void InputReceivers::Remove(const engine::Component& component) {
    const engine::ObjectId id = component.id();
    for (Entry& e : entries_) {
        if (e.component != id) continue;
        // Erasing during a dispatch would shift entries under the running index: if A in [A, B, C]
        // removed itself at i = 0, B would slide to 0 and i = 1 would reach C.
        e.component = {};
        if (dispatching_ > 0)
            removedDuringDispatch_ = true;
        else
            Compact();
        return;
    }
}

void InputReceivers::Dispatch(InputEventData& ied) {
    ++dispatching_;
    const size_t count = entries_.size();  // receivers added by a handler wait for the next record
    for (size_t i = 0; i < count; ++i) {
        // Copied: a handler may add receivers and so move the list.
        const Entry entry = entries_[i];
        // The receiver pointer is good only while its component's id resolves, so this lookup must
        // come before the call.
        auto* component = static_cast<engine::Component*>(engine::ObjectTable::instance().get(entry.component));
        if (!component || !component->isActiveAndEnabled() || component->isDestroyRequested() ||
            component->sceneObject().isDestroyRequested())
            continue;
        entry.receiver->OnInputEvent(ied);
    }
    // A nested dispatch drops the depth from 2 to 1 and leaves compaction to the outer loop, which
    // still indexes the list.
    if (--dispatching_ == 0 && removedDuringDispatch_) {
        removedDuringDispatch_ = false;
        Compact();
    }
}

size_t InputReceivers::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.component.isNull(); }));
}

void InputReceivers::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.component.isNull(); });
}

}  // namespace GameFramework::InputFramework
