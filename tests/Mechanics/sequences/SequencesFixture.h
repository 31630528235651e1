#pragma once
// A headless story level: a camera rig tagged "CameraTransform", a planner tagged
// "LevelPlanner", and a scripted sequence kind that counts its starts and is resolved by the
// test.

#include <string>
#include <vector>

#include "GameFramework/GameManager.h"
#include "Mechanics/BaseSequence.h"
#include "Mechanics/LevelPlanningManager.h"
#include "tests/Mechanics/framework/MechanicsFixture.h"

namespace sequencestest {

using namespace mechanicstest;

inline constexpr float kStep = 1.0f / 60.0f;

/// Journals "<object>:start" into the fixture's journal; resolved by the test.
class ScriptedSequence : public Mechanics::BaseSequence {
public:
    std::vector<std::string>* journal = nullptr;
    int starts = 0;
    void SequenceStarted() override {
        ++starts;
        if (journal) journal->push_back(sceneObject().name() + ":start");
    }
};

class SequencesWorld : public MechanicsWorld {
protected:
    void SetUp() override {
        MechanicsWorld::SetUp();
        rig = &world.createObject("Rig");
        rig->setTag("CameraTransform");
        engine::SceneObject& p = world.createObject("Planner");
        p.setTag("LevelPlanner");
        planner = p.addComponent<Mechanics::LevelPlanningManager>();
        log.clear();
    }

    /// A scripted sequence on its own object, created once `configure` has filled its fields.
    template <class T = ScriptedSequence>
    T& sequence(const char* name, const std::type_identity_t<std::function<void(T&)>>& configure = {}) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        T* s = o.addComponent<T>();
        if constexpr (std::is_base_of_v<ScriptedSequence, T>) s->journal = &journal;
        if (configure) configure(*s);
        o.setActive(true);
        return *s;
    }
    void queue(std::initializer_list<std::pair<Mechanics::BaseSequence*, float>> entries) {
        for (const auto& [s, wait] : entries) planner->levelQueue.emplace_back(s, wait);
    }
    /// Ticks the world for `seconds` in 1/60 s frames.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) world.tick(kStep);
    }
    bool gameEnded() const { return GameFramework::GameManager::gameEnded(); }
    bool endedAs(bool won) const {
        return log.contains(engine::LogLevel::Information,
                            std::string("Game Ended. Was Level Completed: ") + (won ? "True" : "False"));
    }

    engine::SceneObject* rig = nullptr;
    Mechanics::LevelPlanningManager* planner = nullptr;
};

}  // namespace sequencestest
