#pragma once
// A headless world for the drink steps: an input manager (one Tapping mode) for the objects'
// input translation modes to listen to, ice cubes and a garnish built from designer data
// (entities with four input translation modes, all off at the start, a rigid body and a box
// collider), a glass with its trigger, and one object per step.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameTypes.h"
#include "Mechanics/SequenceState.h"
#include "Mechanics/PourInObject.h"
#include "Mechanics/PutGarnish.h"
#include "Mechanics/PutIce.h"
#include "Mechanics/ShakeObject.h"
#include "Mechanics/VesselTrigger.h"

namespace drinktest {

inline constexpr float kFrame = 1.0f / 60.0f;
using Strings = std::vector<std::string>;

// Public: the tests' tables build their cases through it.
class DrinkWorld : public ::testing::Test {
public:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        build(R"({"name": "Input", "tag": "InputManager", "components": [
            {"type": "InputManager", "inputModeArchetypes": [{"type": "Tapping"}]}]})");
        glass = &world.createObject("Glass");
        trigger = glass->addComponent<Mechanics::VesselTrigger>();
        log.clear();
    }

    engine::SceneObject* build(const std::string& json) {
        auto tmpl = engine::Template::fromText(json, "drink_test.json");
        return tmpl ? world.instantiate(*tmpl) : nullptr;
    }
    /// An entity tagged `tag` with four input translation modes, off until a step switches them on.
    engine::SceneObject* handled(const std::string& name, const std::string& tag) {
        const std::string mode =
            R"({"type": "EventInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
                "connectedInputEvents": ["StartInput"], "isActiveAtStart": false})";
        engine::SceneObject* o = build(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
            {"type": "Entity"},
            {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [)" +
                                       mode + "," + mode + "," + mode + "," + mode + R"(]},
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]})");
        frame();  // the entity initialises its components before its first frame
        return o;
    }
    std::vector<engine::SceneObject*> cubes(int count) {
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < count; ++i) out.push_back(handled("Cube " + std::to_string(i + 1), "Ice Cube"));
        return out;
    }
    template <class Step>
    Step& step(const char* name) {
        return *world.createObject(name).addComponent<Step>();
    }
    /// The ice step over `list`, with the glass as container, wired to the glass's trigger.
    Mechanics::PutIce& iceStep(const std::vector<engine::SceneObject*>& list, int required = 3) {
        auto& ice = step<Mechanics::PutIce>("Ice");
        ice.container = glass;
        ice.numberOfIceRequired = required;
        for (engine::SceneObject* c : list) ice.iceList.emplace_back(c);
        trigger->pi = &ice;
        return ice;
    }
    /// A collider arriving in the glass.
    void arrive(engine::SceneObject* o) { trigger->onTriggerEnter(*o->getComponent<engine::Collider>()); }

    static std::vector<bool> modesActive(engine::SceneObject* o) {
        std::vector<bool> out;
        for (auto* m : o->getComponent<GameFramework::EC::InputTranslationComponent>()->InputTranslationModes())
            out.push_back(m->isActive);
        return out;
    }
    static bool anyModeActive(engine::SceneObject* o) {
        for (bool a : modesActive(o))
            if (a) return true;
        return false;
    }
    static bool allModesActive(engine::SceneObject* o) {
        for (bool a : modesActive(o))
            if (!a) return false;
        return true;
    }

    /// Starts a step as the level's planner does (no centre of attention: at once).
    static void start(Mechanics::BaseSequence& s) { s.InitializeSequence(Mechanics::SequenceState{}); }
    static bool succeeded(const Mechanics::BaseSequence& s) { return s.PostConditions().outcomeWasPositive; }

    void frame() { world.tick(kFrame); }
    void runFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) frame();
    }
    Strings warnings() const { return log.texts(engine::LogLevel::Warning); }
    Strings errors() const { return log.texts(engine::LogLevel::Error); }

    engine::World world;
    engine::LogCapture log;
    engine::SceneObject* glass = nullptr;
    Mechanics::VesselTrigger* trigger = nullptr;
};

}  // namespace drinktest
