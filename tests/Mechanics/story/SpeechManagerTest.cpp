// A speech shows its statements in the HUD's bubble, hiding it while a camera blend runs.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/ui/UiText.h"
#include "GameFramework/CameraManager.h"
#include "Mechanics/SpeechBubble.h"
#include "Mechanics/SpeechManager.h"
#include "StoryFixture.h"

namespace storytest {
namespace {

using Mechanics::SpeechStatement;

// Adds a bubble under the canvas and a narrator that speaks through it. The two are separate
// objects, so the bubble outlives the narrator and can be checked after it is destroyed.
class Speech : public StoryWorld {
protected:
    void SetUp() override {
        StoryWorld::SetUp();
        auto bubbleTemplate = engine::Template::load("templates/story/SpeechBubble.json");
        ASSERT_TRUE(bubbleTemplate);
        bubble = world.instantiate(*bubbleTemplate, &canvas->transform())->getComponent<Mechanics::SpeechBubble>();
        engine::SceneObject& o = world.createObject("Narrator");
        // Kept off until the bubble is assigned, so the manager never becomes active without one.
        o.setActive(false);
        speech = o.addComponent<Mechanics::SpeechManager>();
        speech->speechBubble = bubble;
        o.setActive(true);
    }
    static SpeechStatement line(const char* text, float duration, float blend, bool hide = true) {
        SpeechStatement s;
        s.statementText = text;
        s.statementDuration = duration;
        s.blendTime = blend;
        s.hideSpeechBubbleWhileBlending = hide;
        return s;
    }
    // Sets the speech up and starts it in one go. The callback counts completions, so a second one
    // would be noticed, and records whether the result is of the speech's own type.
    void start(std::vector<SpeechStatement> lines, float waitAfter, bool keepLast = true) {
        auto d = std::make_shared<Mechanics::SpeechDefinition>();
        d->speechStatements = std::move(lines);
        d->durationToWaitAfterSpeechCompletion = waitAfter;
        d->keepLastSpeechBubbleActive = keepLast;
        speech->SetupMechanic(d);
        speech->StartMechanic([this](Mechanics::MechanicResultPtr r) {
            ++completions;
            gotSpeechResult = dynamic_cast<Mechanics::SpeechResult*>(r.get()) != nullptr;
        });
    }
    // Both parts must hold: the bubble counts itself as shown and its content object is on. The
    // content is what a fade out switches off, so the bubble's own state is not enough.
    bool visible() const { return bubble->IsShown() && bubble->content->activeSelf(); }

    Mechanics::SpeechBubble* bubble = nullptr;
    Mechanics::SpeechManager* speech = nullptr;
    int completions = 0;
    bool gotSpeechResult = false;
};

// The first line blends from 0 to 1 s and shows until 3 s; the second blends until 4 s and shows
// until 7 s. The wait of 0.5 s then puts the completion at 7.5 s, between the last two samples.
// The text already changes when the blend begins, which is why the hidden samples at 0.5 and 3.5 s
// expect the new line.
TEST_F(Speech, TheBubbleHidesDuringEachBlendAndShowsEachLineForItsDuration) {
    start({line("Hello there!", 2.0f, 1.0f), line("Try the lemonade.", 3.0f, 1.0f)}, 0.5f);
    struct Sample {
        float at;  ///< seconds since the start
        bool shown;
        const char* text;
        int completions;
    } samples[] = {
        {0.5f, false, "Hello there!", 0},      {1.5f, true, "Hello there!", 0}, {2.8f, true, "Hello there!", 0},
        {3.5f, false, "Try the lemonade.", 0}, {4.2f, true, "Try the lemonade.", 0},
        {6.8f, true, "Try the lemonade.", 0},  {7.3f, true, "Try the lemonade.", 0}, {7.7f, true, "Try the lemonade.", 1},
    };
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Runs only the time since the previous sample, so the samples must stay in ascending
        // order.
        run(s.at - now);
        now = s.at;
        EXPECT_EQ(visible(), s.shown) << "at " << s.at << " s";
        EXPECT_EQ(bubble->Speech(), s.text) << "at " << s.at << " s";
        EXPECT_EQ(completions, s.completions) << "at " << s.at << " s";
    }
    EXPECT_TRUE(gotSpeechResult);
    EXPECT_FALSE(speech->IsMechanicOngoing());
}

TEST_F(Speech, ShortBlendsKeepTheBubbleUpAndTheLastLineCanHide) {
    start({line("One", 1.0f, 0.05f), line("Two", 1.0f, 0.5f, false)}, 0.0f, false);
    run(0.5f);
    EXPECT_TRUE(visible());
    EXPECT_EQ(bubble->Speech(), "One");
    run(1.0f);
    EXPECT_TRUE(visible()) << "no hiding asked for";
    EXPECT_EQ(bubble->Speech(), "Two");
    run(1.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(visible()) << "keepLastSpeechBubbleActive is off";
}

// No frame runs after the start, so the camera switch and its blend override must both be in place
// when the call returns.
TEST_F(Speech, AStatementCameraIsFocusedWithItsOwnBlend) {
    auto* levelCam = world.createObject("LevelCam").addComponent<engine::camera::VirtualCamera>();
    auto* closeUp = world.createObject("CloseUp").addComponent<engine::camera::VirtualCamera>();
    engine::SceneObject& managerObject = world.createObject("Cameras");
    managerObject.setTag("CameraManager");
    // The starting camera is set while the object is off, so that the camera manager has it on
    // activation.
    managerObject.setActive(false);
    auto* cameras = managerObject.addComponent<GameFramework::CameraManager>();
    cameras->startingCamera = levelCam;
    managerObject.setActive(true);

    SpeechStatement s = line("Look!", 1.0f, 0.0f);
    s.statementHasCamera = true;
    s.statementCamera = closeUp;
    s.overrideBlend = true;
    s.blendStyle = engine::camera::BlendStyle::Cut;
    start({s}, 0.0f);
    EXPECT_EQ(cameras->CurrentCamera(), closeUp);
    ASSERT_TRUE(cameras->blendOverride.has_value());
    EXPECT_EQ(cameras->blendOverride->style, engine::camera::BlendStyle::Cut);
}

TEST_F(Speech, DestroyingTheManagerHidesTheBubble) {
    start({line("Bye", 5.0f, 0.0f)}, 0.0f);
    run(0.2f);
    ASSERT_TRUE(visible());
    // The line still had most of its 5 s to go, so only the destruction can hide the bubble. A
    // frame follows before the check, as the destruction need not take effect within the call.
    world.destroy(&speech->sceneObject());
    frame();
    EXPECT_FALSE(visible());
}

// Drives the bubble directly, with no speech started and no frame run, so fading in and out must
// take effect at once.
TEST_F(Speech, TheBubbleSetsItsTextsAndShowsWithoutAnAnimator) {
    bubble->SetSpeechText("Welcome!", "Barista");
    EXPECT_EQ(bubble->Speech(), "Welcome!");
    EXPECT_EQ(bubble->SpeakerNameText()->text, "Barista");
    bubble->FadeInSpeech();
    EXPECT_TRUE(visible());
    bubble->FadeOutSpeech();
    EXPECT_FALSE(visible());
    EXPECT_TRUE(bubble->sceneObject().activeSelf()) << "the bubble's own object stays on to take the next line";
}

}  // namespace
}  // namespace storytest
