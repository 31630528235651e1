// A cinematic plays its chain of cutscenes, each once, and branches on its dialogs' answers.

#include <gtest/gtest.h>

#include "StoryFixture.h"

namespace storytest {
namespace {

using Mechanics::CinematicsDefinition;
using Mechanics::CutsceneData;

// Plays cinematics built from three one-second cutscenes and checks which ones ran, in what order,
// and that the end is reported once. chain() builds the definition, a test adds a dialog or a list
// of branches to it, and play() sets the manager up and starts it. When a director stops, its name
// goes into the journal and the manager goes on to the next cutscene or asks the dialog, whose
// answer is an index into that cutscene's list. The planner must not end the level when a dialog's
// queue entry resolves, so SetUp() turns that off.
class Cinematics : public StoryWorld {
protected:
    void SetUp() override {
        StoryWorld::SetUp();
        planner->autoCompleteAfterLastSequence = false;  // the dialogs' queue entries do not end the level
        engine::SceneObject& o = world.createObject("Cinematic");
        o.setActive(false);
        cinematic = o.addComponent<Mechanics::CinematicsManager>();
        cinematic->dialogChoiceManagerRef = dialogs;
        o.setActive(true);
        for (const char* name : {"Intro", "Kind", "Rude"}) {
            engine::PlayableDirector& d = director(name, 1.0f);
            d.stopped.add([this](engine::PlayableDirector& stopped) { journal.push_back(stopped.sceneObject().name()); });
            cutscenes.push_back(&d);
        }
    }
    // The indices are 0 Intro, 1 Kind and 2 Rude. `start` is stored unchecked, which lets a test
    // ask for a cutscene that does not exist.
    std::shared_ptr<CinematicsDefinition> chain(int32_t start = 0) {
        auto d = std::make_shared<CinematicsDefinition>();
        for (engine::PlayableDirector* c : cutscenes) {
            CutsceneData data;
            data.cutscenePlayable = c;
            d->cutscenes.push_back(data);
        }
        d->startingCutsceneIndex = start;
        return d;
    }
    // Setup has to come before the start. The callback counts its calls, so a second report of the
    // same end would show, and the cast tells whether the result is of the cinematic's own type.
    void play(std::shared_ptr<CinematicsDefinition> d) {
        cinematic->SetupMechanic(std::move(d));
        cinematic->StartMechanic([this](Mechanics::MechanicResultPtr r) {
            ++completions;
            gotCinematicsResult = dynamic_cast<Mechanics::CinematicsResult*>(r.get()) != nullptr;
        });
    }

    Mechanics::CinematicsManager* cinematic = nullptr;
    std::vector<engine::PlayableDirector*> cutscenes;
    int completions = 0;
    bool gotCinematicsResult = false;
};

TEST_F(Cinematics, AChainWithoutOptionsPlaysEachCutsceneOnceInOrderAndEnds) {
    play(chain());
    // At 1.5 s Intro is over and Kind is half played; at 3.5 s the three seconds of the chain have
    // passed. The last run shows that it does not begin again.
    run(1.5f);
    EXPECT_EQ(journal, Strings({"Intro"}));
    EXPECT_EQ(cinematic->ActiveCutsceneIndex(), 1);
    run(2.0f);
    EXPECT_EQ(journal, Strings({"Intro", "Kind", "Rude"}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(gotCinematicsResult);
    for (engine::PlayableDirector* c : cutscenes) EXPECT_EQ(c->PlayCount(), 1) << c->sceneObject().name();
    run(2.0f);
    EXPECT_EQ(journal.size(), 3u);
}

// The stop notification used to be subscribed at every setup and at every branch without ever
// being undone, so a director met a second time advanced the chain twice.
TEST_F(Cinematics, ACutsceneMetAgainAdvancesTheChainOnce) {
    struct Case {
        const char* what;
        bool setUpTwice;
        bool branchBackToTheStart;
    } cases[] = {{"set up twice before the start", true, false}, {"an answer that goes back", false, true}};
    for (const Case& c : cases) {
        journal.clear();
        completions = 0;
        auto d = chain();
        if (c.branchBackToTheStart) {
            d->cutscenes[0].showOptionsOnEnd = true;
            d->cutscenes[0].dialogAtCutsceneEnd = question({"Again", "Go on"});
            // Answer 0 leads back to Intro, answer 1 on to Kind.
            d->cutscenes[0].cutscenesToPlayAccordingToDialogs = {0, 1};
        }
        if (c.setUpTwice) cinematic->SetupMechanic(d);
        // The directors are shared by both cases and their play counts add up, so the checks
        // compare differences.
        const int introPlays = cutscenes[0]->PlayCount(), kindPlays = cutscenes[1]->PlayCount();
        play(d);
        // Each run of 1.2 s sees one cutscene end. Without a dialog the spare 0.2 s adds up, but
        // to just 0.6 s after three runs, too little to finish another cutscene.
        run(1.2f);
        if (c.branchBackToTheStart) {
            answer(0);
            run(1.2f);
            answer(1);
        }
        run(1.2f);
        EXPECT_EQ(cutscenes[0]->PlayCount() - introPlays, c.branchBackToTheStart ? 2 : 1) << c.what;
        EXPECT_EQ(cutscenes[1]->PlayCount() - kindPlays, 1) << c.what << ": the chain advanced once";
        EXPECT_EQ(cinematic->ActiveCutsceneIndex(), 2) << c.what;
        run(1.2f);
        EXPECT_EQ(completions, 1) << c.what;
    }
}

TEST_F(Cinematics, TheAnswerChoosesTheNextCutscene) {
    struct Case {
        size_t answer;
        Strings played;  ///< directors in the order they stopped
    } cases[] = {
        {0, {"Intro", "Rude"}},          // answer 0 lists cutscene 2, the last
        {1, {"Intro", "Kind", "Rude"}},  // answer 1 lists cutscene 1; the chain goes on from there
    };
    for (const Case& c : cases) {
        journal.clear();
        completions = 0;
        auto d = chain();
        d->cutscenes[0].showOptionsOnEnd = true;
        d->cutscenes[0].dialogAtCutsceneEnd = question({"Be rude", "Be kind"});
        d->cutscenes[0].cutscenesToPlayAccordingToDialogs = {2, 1};
        play(d);
        run(1.2f);
        ASSERT_EQ(dialogs->CurrentDialogSequence()->uiOptions.size(), 2u);
        answer(c.answer);
        // Long enough for two cutscenes, which the longer path through Kind and Rude needs.
        run(2.5f);
        EXPECT_EQ(journal, c.played) << "answer " << c.answer;
        EXPECT_EQ(completions, 1) << "answer " << c.answer;
    }
}

// The answer's index used to read the list of cutscene indices unchecked.
TEST_F(Cinematics, AnAnswerWithoutAListedCutsceneEndsTheCinematic) {
    struct Case {
        const char* what;
        std::vector<int32_t> listed;
        const char* error;
    } cases[] = {
        {"answer beyond the list", {1}, "Cinematics has no cutscene listed for answer 1 of cutscene 0 (1 listed); ending in Cinematic!"},
        {"listed index beyond the cutscenes", {1, 7}, "Cinematics has no playable cutscene at index 7 (of 3) in Cinematic!"},
    };
    for (const Case& c : cases) {
        completions = 0;
        auto d = chain();
        d->cutscenes[0].showOptionsOnEnd = true;
        d->cutscenes[0].dialogAtCutsceneEnd = question({"Yes", "No"});
        d->cutscenes[0].cutscenesToPlayAccordingToDialogs = c.listed;
        play(d);
        run(1.2f);
        // Empties the log after the first cutscene, so that an error found below must come from
        // the answer.
        log.clear();
        // Answer 1 reads the second slot of the list. In the first case there is none; in the
        // second it holds 7, with three cutscenes to choose from. The completion callback still
        // comes once, so a caller waiting for the end is not left hanging.
        answer(1);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.error)) << c.what;
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_FALSE(cinematic->IsMechanicOngoing()) << c.what;
    }
}

// A question that cannot be asked ends the cinematic and does not fall through to the next
// cutscene: the journal stops at Intro, yet completion is still reported.
TEST_F(Cinematics, ADialogThatCannotBeAskedEndsTheCinematic) {
    auto d = chain();
    d->cutscenes[0].showOptionsOnEnd = true;  // and no dialog
    play(d);
    run(1.2f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cinematics could not ask the dialog of cutscene 0; ending in Cinematic!"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(journal, Strings({"Intro"}));
}

// Valid indices run from 0 to 2. The check is made during setup, before any start, and leaves the
// manager not set up.
TEST_F(Cinematics, ABadStartingIndexFailsTheSetup) {
    cinematic->SetupMechanic(chain(5));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cinematics has no playable cutscene at index 5 (of 3) in Cinematic!"));
    EXPECT_FALSE(cinematic->IsMechanicSetup());
}

}  // namespace
}  // namespace storytest
