#pragma once
// Designer-bound pointer events: puts the six pointer events of PointerEvents.h on an object as
// event hooks, for UI objects and for 3D objects with a collider alike.
//
// Data: { "type": "PointerEventHooks", "onPointerDown": [ ...calls... ], "onClick": [ ... ] }

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class PointerEventHooks : public Component, public PointerHandler {
public:
    EventHook<> onPointerDownHook;
    EventHook<> onPointerUpHook;
    EventHook<> onClick;
    EventHook<> onDragBeginHook;
    EventHook<> onDragHook;
    EventHook<> onDragEndHook;

    void onPointerDown(PointerEvent&) override { onPointerDownHook.invoke(); }
    void onPointerUp(PointerEvent&) override { onPointerUpHook.invoke(); }
    void onPointerClick(PointerEvent&) override { onClick.invoke(); }
    void onDragBegin(PointerEvent&) override { onDragBeginHook.invoke(); }
    void onDrag(PointerEvent&) override { onDragHook.invoke(); }
    void onDragEnd(PointerEvent&) override { onDragEndHook.invoke(); }
};

}  // namespace engine::ui
