#pragma once
// Components the translation tests bind to: a stand-in for the fighter's prop component (a
// registered UseProp method, called from a designer hook) and an IInputEvent receiver; a world
// with an input manager (Tapping, Dragging) and a player entity built from designer data.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/Core/IInputEvent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "InputTestWorld.h"

namespace inputtest {

struct RecordingProp : engine::Component {
    int uses = 0;
    void UseProp() { ++uses; }
};

struct InputEventReceiver : engine::Component, GameFramework::InputFramework::IInputEvent {
    std::vector<std::string> words;
    void OnInputEvent(GameFramework::InputFramework::InputEventData& ied) override { words.push_back(wordFor(ied)); }
};

inline void registerTestComponents() {
    auto& r = engine::TypeRegistry::instance();
    r.component<RecordingProp>("RecordingProp").method("UseProp", &RecordingProp::UseProp);
    r.component<InputEventReceiver>("InputEventReceiver");
}

inline constexpr const char* kModes = R"([{"type": "Tapping"}, {"type": "Dragging"}])";

struct TranslationWorld {
    InputWorld w;
    GameFramework::InputFramework::InputManager* manager = nullptr;

    explicit TranslationWorld(const char* modes = kModes) {
        registerTestComponents();
        if (modes) manager = w.manager(modes);
    }
    GameFramework::InputFramework::Tapping& tapping() {
        return *static_cast<GameFramework::InputFramework::Tapping*>(manager->InputModes()[0]);
    }

    /// A player entity: the given translation modes (JSON array) and further components.
    engine::SceneObject* player(const std::string& translationModes, const std::string& moreComponents = "") {
        engine::SceneObject* o = w.build(R"({"name": "Player", "tag": "Player", "components": [
            {"type": "Entity"},
            {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": )" +
                                         translationModes + "}" + moreComponents + "]}");
        w.frame();  // the entity initialises its components before its first frame
        return o;
    }
    static GameFramework::EC::InputTranslationComponent* translation(engine::SceneObject* o) {
        return o ? o->getComponent<GameFramework::EC::InputTranslationComponent>() : nullptr;
    }
    size_t tapListeners() {
        const GameFramework::InputFramework::Tapping& t = tapping();
        return t.onInputStart.listenerCount() + t.onInputUpdate.listenerCount() + t.onInputEnd.listenerCount() +
               t.onInputEvent.listenerCount();
    }
};

inline std::string eventMode(int connectedIdx, const std::string& events, const std::string& extra = "") {
    return R"({"type": "EventInputTranslationMode", "inputConnection": {"connectedInputModeIdx": )" +
           std::to_string(connectedIdx) + R"(}, "connectedInputEvents": )" + events + extra + "}";
}

inline constexpr const char* kMovement = R"(, {"type": "MovementComponent",
    "movementModeArchetypes": [{"type": "DirectionalMovementMode", "movementSpeed": 2}]})";

}  // namespace inputtest
