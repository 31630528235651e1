/*
 * Builds the world that the dialog, cutscene and speech tests share and gives them helpers to
 * drive it. Set-up first lets the base class make the world, then opens the content and loads the
 * dialog template, and finally adds the planner and the dialog manager. Tests build a definition
 * with the question helper, start the manager, let frames pass and press an answer. The helpers
 * act on the manager's current sequence, so an answer needs a question that is already on screen.
 */
#pragma once
// A headless story level on the shipped content: the UI world of the option tests, a planner
// tagged "LevelPlanner", a dialog choice manager on the shipped dialog template, and directors
// of given lengths to chain as cutscenes.

#include <memory>

#include "engine/timeline/PlayableDirector.h"
#include "Mechanics/CinematicsManager.h"
#include "Mechanics/DialogChoiceManager.h"
#include "Mechanics/LevelPlanningManager.h"
#include "Mechanics/UISequence.h"
#include "tests/common/ArenaTestEnvironment.h"
#include "tests/Mechanics/framework/OptionsFixture.h"

namespace storytest {

using namespace mechanicstest;

class StoryWorld : public OptionsWorld {
protected:
    void SetUp() override {
        OptionsWorld::SetUp();
        // Comes before the template is loaded, which is read by a path relative to the content.
        env = std::make_unique<gametest::ArenaTestEnvironment>(HAT_CONTENT_DIR);
        dialogTemplate = engine::Template::load("templates/story/DialogSequence.json");
        ASSERT_TRUE(dialogTemplate);
        engine::SceneObject& p = world.createObject("Planner");
        p.setTag("LevelPlanner");
        planner = p.addComponent<Mechanics::LevelPlanningManager>();
        engine::SceneObject& d = world.createObject("Dialogs");
        // Off while the template is assigned, so the manager has it by the time it becomes active.
        d.setActive(false);
        dialogs = d.addComponent<Mechanics::DialogChoiceManager>();
        dialogs->defaultUISequencePrefab = dialogTemplate;
        d.setActive(true);
        // Drops whatever the set-up logged, so tests that compare the error list see only their
        // own messages.
        log.clear();
    }
    void TearDown() override { env.reset(); }

    engine::PlayableDirector& director(const char* name, float seconds) {
        auto* d = world.createObject(name).addComponent<engine::PlayableDirector>();
        d->duration = seconds;
        return *d;
    }
    static std::shared_ptr<Mechanics::DialogChoiceDefinition> question(std::initializer_list<const char*> answers,
                                                                       float wait = 0.0f) {
        auto q = std::make_shared<Mechanics::DialogChoiceDefinition>();
        for (const char* a : answers) q->dialogSequence.dialogOptions.push_back({a});
        q->dialogSequence.postResolutionWaitTime = wait;
        return q;
    }
    /// Presses answer `i` of the dialog the manager asks now.
    void answer(size_t i) {
        Mechanics::UISequence* uis = dialogs->CurrentDialogSequence();
        // Stops here if no question is up, instead of following a null panel.
        ASSERT_TRUE(uis && uis->ActivePanel());
        uis->ActivePanel()->OptionButtons().at(i)->OnPressOption();
    }
    void run(float seconds) {
        // Rounds to the nearest whole frame: a quotient of 14.99 gives 15 frames, where plain
        // truncation would give 14. Less than half a frame runs none.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) frame();
    }

    std::unique_ptr<gametest::ArenaTestEnvironment> env;
    std::shared_ptr<const engine::Template> dialogTemplate;
    Mechanics::LevelPlanningManager* planner = nullptr;
    Mechanics::DialogChoiceManager* dialogs = nullptr;
};

}  // namespace storytest
